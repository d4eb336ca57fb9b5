/*
 * Exercises the forward scanner over XML data files and the keyed lookup built on the same files.
 * Next moves from element to element, and the accessors then read the current one; LastMatch
 * answers for a key in one call and may use a reading kept from before. The tests cover visiting
 * order, lookup rules, when a kept reading must give way, number conversion, broken documents and
 * paths that are refused. Faults surface as DataError, and much of the checking is about when it
 * is thrown and what its message says.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/xml/ElementScan.h"

namespace fs = std::filesystem;
using engine::DataError;
using engine::ElementScan;
using engine::Resources;

namespace {

// Gives each test a temporary folder of its own and makes "content" inside it the content root.
// The folder above "content" is left for files that lie outside the root, which the link and path
// tests rely on.
class ElementScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/galleys_scan_XXXXXX";
        dir_ = mkdtemp(tmpl);
        // The root is process-wide; it is remembered here so that TearDown can give it back before
        // the folder disappears.
        oldRoot_ = Resources::ContentRoot();
        Resources::SetContentRoot(dir_ / "content");
    }
    void TearDown() override {
        Resources::SetContentRoot(oldRoot_);
        fs::remove_all(dir_);
    }
    // Takes the path as the scanner does, without ".xml", and replaces an existing file. Binary
    // mode keeps the line ends as given. The stream is closed at the end of its statement, so the
    // file is complete before it is dated back or scanned.
    void Write(const std::string& resourcePath, const std::string& text) {
        fs::path file = dir_ / "content" / (resourcePath + ".xml");
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Dates the file back, as installed content is: its reading may be kept.
    void Settle(const std::string& resourcePath, int hoursAgo) {
        // Call this after Write, since writing gives the file a new time. Successive versions of
        // one file need different values of hoursAgo, or two of the same size could not be told
        // apart.
        fs::path file = dir_ / "content" / (resourcePath + ".xml");
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
    }
    // Each visit as "name k=v" (the "k" attribute, when present), end elements as "/name".
    static std::vector<std::string> Visits(ElementScan& scan) {
        // Runs the scan to its end, so the scanner has nothing left to visit afterwards.
        std::vector<std::string> out;
        while (scan.Next()) {
            std::string v = (scan.IsEnd() ? "/" : "") + scan.Name();
            if (auto k = scan.Attr("k")) v += " k=" + *k;
            if (scan.IsEmpty()) v += " (empty)";
            out.push_back(v);
        }
        return out;
    }

    fs::path dir_, oldRoot_;
};

TEST_F(ElementScanTest, VisitsElementsInDocumentOrderEndTagsWithoutAttributes) {
    auto scan = ElementScan::FromText(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<?style sheet?>\n"
        "<!-- comment --><root>text<a k=\"1\"/>\n"
        "  <group><b k=\"&amp;&#65;\">inner</b></group><c k=\"\"/></root>",
        "inline");
    // Text, comments and the processing instruction yield no visit. A self-closed element is
    // visited once, marked empty and without an end visit, while <b> gets both. The references in
    // its attribute are decoded, so "&amp;&#65;" reads as "&A".
    EXPECT_EQ(Visits(scan), (std::vector<std::string>{"root", "a k=1 (empty)", "group", "b k=&A", "/b", "/group",
                                                      "c k= (empty)", "/root"}));
    EXPECT_FALSE(scan.Next());  // stays at the end
}

TEST_F(ElementScanTest, LastMatchFollowsTheLookupRules) {
    // An expected nullopt means no element matched; "" means that one matched but its result
    // attribute was empty or absent.
    struct Case {
        const char* what;
        const char* body;
        const char* key;
        std::optional<std::string> expected;
    } cases[] = {
        {"last match wins", R"(<message name="Buy" text="one"/><message name="Buy" text="two"/>)", "Buy", "two"},
        {"no match", R"(<message name="Buy" text="one"/>)", "Sell", std::nullopt},
        {"absent key never matches, even \"\"", R"(<message text="no key"/>)", "", std::nullopt},
        {"empty key matches an empty attribute", R"(<message name="" text="empty"/>)", "", "empty"},
        {"explicit end tag does not disturb", R"(<message name="Buy" text="one"></message>)", "Buy", "one"},
        {"key compared case-sensitively", R"(<message name="buy" text="one"/>)", "Buy", std::nullopt},
        {"element name compared exactly", R"(<Message name="Buy" text="one"/>)", "Buy", std::nullopt},
        {"nesting plays no part", R"(<g><g><message name="Buy" text="deep"/></g></g>)", "Buy", "deep"},
        {"match without the result attribute", R"(<message name="Buy" text="x"/><message name="Buy"/>)", "Buy",
         ""},
    };
    // Fresh files are read each time; settled ones are kept and answered by key.
    int hours = 1;
    // The cases share one path, so the settled pass dates each file differently, from 1 to 9 hours
    // back. Otherwise the reading kept for one case could answer for the next when their sizes
    // agree.
    for (bool settled : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (settled ? ", kept" : ""));
            Write("XML_Store/XML_ui/English", std::string("<root>") + c.body + "</root>");
            if (settled) Settle("XML_Store/XML_ui/English", hours++);
            // The second round of a settled case can be answered from the kept reading and must
            // agree with the first.
            for (int again = 0; again < 2; ++again)
                EXPECT_EQ(ElementScan::LastMatch("XML_Store/XML_ui/English", "message", "name", c.key, "text"),
                          c.expected);
        }
}

TEST_F(ElementScanTest, AKeptReadingFollowsItsFile) {
    const std::string path = "XML_Store/XML_enemy/ArenaScene/arena1";
    // The keyed lookup and the plain scan are asked side by side, so that neither can go on
    // serving old content after the file changes.
    auto prefab = [&](const char* name) { return ElementScan::LastMatch(path, "enemy", "name", name, "prefab"); };
    auto scanned = [&] {
        ElementScan scan(path);
        while (scan.Next())
            if (scan.Name() == "enemy") return scan.Attr("prefab");
        return std::optional<std::string>();
    };
    Write(path, R"(<battle><enemy name="goEnemy1" prefab="one"/></battle>)");
    Settle(path, 3);
    EXPECT_EQ(prefab("goEnemy1"), "one");
    EXPECT_EQ(scanned(), "one");

    // Rewritten in place to the same size: its time tells.
    Write(path, R"(<battle><enemy name="goEnemy1" prefab="two"/></battle>)");
    // "one" and "two" have the same length, so only the step from 3 to 2 hours ago marks the
    // change.
    Settle(path, 2);
    EXPECT_EQ(prefab("goEnemy1"), "two");
    EXPECT_EQ(scanned(), "two");
    // Just written: read again until it settles, whatever its stamp.
    Write(path, R"(<battle><enemy name="goEnemy1" prefab="six"/></battle>)");
    EXPECT_EQ(prefab("goEnemy1"), "six");
    EXPECT_EQ(scanned(), "six");

    // A value too long for data is refused for its key only, as a plain scan refuses it.
    Write(path, R"(<battle><enemy name="goEnemy1" prefab="ok"/><enemy name="goEnemy2" prefab=")" +
                    std::string(70 * 1024, 'x') + R"("/></battle>)");
    // The second prefab is 70 * 1024 = 71680 characters long, yet the file as a whole stays
    // readable.
    Settle(path, 1);
    EXPECT_EQ(prefab("goEnemy1"), "ok");
    EXPECT_THROW(prefab("goEnemy2"), DataError);
    // Asked again after the refusal: a failed key must not spoil the answers for the others.
    EXPECT_EQ(prefab("goEnemy1"), "ok");

    // The file turned into a link out of the content is refused though its reading was kept.
    std::ofstream(dir_ / "outside.xml") << R"(<battle><enemy name="goEnemy1" prefab="secret"/></battle>)";
    const fs::path file = dir_ / "content" / (path + ".xml");
    // The old file has to go first, because create_symlink fails when the name is taken.
    fs::remove(file);
    // The target holds a matching entry, so following the link would return "secret" and not
    // throw.
    fs::create_symlink(dir_ / "outside.xml", file);
    EXPECT_THROW(prefab("goEnemy1"), DataError);
    EXPECT_THROW(scanned(), DataError);
    // And gone is gone.
    fs::remove(file);
    // Removes the link, not its target; a reading kept from earlier must not answer for a file
    // that no longer exists.
    EXPECT_THROW(prefab("goEnemy1"), DataError);
}

TEST_F(ElementScanTest, StrictAndLenientConversions) {
    const std::optional<int32_t> noInt;
    const std::optional<float> noFloat;
    const std::optional<bool> noBool;
    // An absent expectation stands for two things at once: the strict accessor throws, and the
    // lenient one returns 0, 0.0 or false.
    struct Case {
        const char* text;
        std::optional<int32_t> asInt;
        std::optional<float> asFloat;
        std::optional<bool> asBool;
    } cases[] = {
        {" 12 ", 12, 12.0f, noBool},
        {"-3", -3, -3.0f, noBool},
        {"+7", 7, 7.0f, noBool},
        {"+-5", noInt, noFloat, noBool},
        {"-+5", noInt, noFloat, noBool},
        {"--5", noInt, noFloat, noBool},
        {"++5", noInt, noFloat, noBool},
        {"-1e+2", noInt, -100.0f, noBool},
        {"1.5e2", noInt, 150.0f, noBool},
        {"-12.5", noInt, -12.5f, noBool},
        {".5", noInt, 0.5f, noBool},
        {"abc", noInt, noFloat, noBool},
        {"", noInt, noFloat, noBool},
        {"1,5", noInt, noFloat, noBool},
        {"12abc", noInt, noFloat, noBool},
        {"- 3", noInt, noFloat, noBool},
        {"0x10", noInt, noFloat, noBool},
        {"inf", noInt, noFloat, noBool},
        {"nan", noInt, noFloat, noBool},
        {"1e", noInt, noFloat, noBool},
        {"1e400", noInt, noFloat, noBool},
        {"2147483647", 2147483647, 2147483647.0f, noBool},
        {"-2147483648", INT32_MIN, -2147483648.0f, noBool},
        {"2147483648", noInt, 2147483648.0f, noBool},
        {"TRUE", noInt, noFloat, true},
        {"false", noInt, noFloat, false},
        {" False ", noInt, noFloat, false},
        {"yes", noInt, noFloat, noBool},
        {"1", 1, 1.0f, noBool},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        auto scan = ElementScan::FromText(std::string("<r><e v=\"") + c.text + "\"/></r>", "table");
        // The first step lands on <r>, the second on <e>, whose attribute is read below.
        ASSERT_TRUE(scan.Next() && scan.Next());
        // The integer form takes surrounding spaces and one sign, but no fraction or exponent, and
        // must fit 32 bits: 2147483647 is read and 2147483648 throws.
        if (c.asInt) EXPECT_EQ(scan.Int("v"), *c.asInt);
        else EXPECT_THROW(scan.Int("v"), DataError);
        // 2147483648 is out of range only as an integer; it is a power of two and exact as a
        // float. 2147483647 has no exact float, but the expected literal rounds the same way, so
        // the equality holds. 1e400 exceeds the float range and throws.
        if (c.asFloat) EXPECT_EQ(scan.Float("v"), *c.asFloat);
        else EXPECT_THROW(scan.Float("v"), DataError);
        if (c.asBool) EXPECT_EQ(scan.Bool("v"), *c.asBool);
        else EXPECT_THROW(scan.Bool("v"), DataError);
        EXPECT_EQ(scan.LenientInt("v"), c.asInt.value_or(0));
        EXPECT_EQ(scan.LenientFloat("v"), c.asFloat.value_or(0.0f));
        EXPECT_EQ(scan.LenientBool("v"), c.asBool.value_or(false));
    }

    auto scan = ElementScan::FromText("<r>\n<city RotX=\"north\"/></r>", "XML_Store/XML_city/egypt");
    ASSERT_TRUE(scan.Next() && scan.Next());
    try {
        scan.Float("RotX");
        FAIL() << "no throw";
    } catch (const DataError& e) {
        std::string m = e.what();
        // Only the parts a reader of the message needs are required: file, element, attribute and
        // the offending value. The rest of the wording may change.
        for (const char* part : {"XML_Store/XML_city/egypt", "city", "RotX", "north"})
            EXPECT_NE(m.find(part), std::string::npos) << m;
    }
    try {
        scan.Int("PosX");
        FAIL() << "no throw";
    } catch (const DataError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("PosX"), std::string::npos) << m;
        EXPECT_NE(m.find("absent"), std::string::npos) << m;
    }
    // The same absent attribute that just made the strict read throw counts as 0 here.
    EXPECT_EQ(scan.LenientInt("PosX"), 0);
}

TEST_F(ElementScanTest, BrokenDocumentThrowsOnlyAfterEarlierElements) {
    // Enough elements before the break to span several of the reader's blocks.
    auto elements = [](int n) {
        // Puts one element on each line, which lets the expected line of the break be worked out
        // from the count.
        std::string s;
        for (int i = 0; i < n; ++i) s += "  <a k=\"" + std::to_string(i) + "\" text=\"padding padding\"/>\n";
        return s;
    };
    struct Case {
        const char* what;
        const char* brokenTail;
        int lineAfterLastElement;  // where the parser reports the break
    } cases[] = {
        {"truncated mid-element", "  <a k=\"trunc", 1},
        {"unquoted attribute", "  <a k=broken/>\n  <a k=\"after\"/>\n</root>", 1},
        {"mismatched end tag", "  </b>\n  <a k=\"after\"/>\n</root>", 1},
        {"undefined entity", "  <a k=\"&nope;\"/>\n  <a k=\"after\"/>\n</root>", 1},
        {"unclosed root", "", 0},
    };
    // One element puts the break close to the start of the document; forty put it further in.
    for (int before : {1, 40}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " after " + std::to_string(before));
            Write("XML_Store/broken", "<?xml version=\"1.0\"?>\n<root>\n" + elements(before) + c.brokenTail);
            engine::LogCapture log;
            // Both captures begin before the scanner is built, so that output from opening the
            // file would be caught as well.
            testing::internal::CaptureStderr();
            ElementScan scan("XML_Store/broken");
            int visited = 0;
            std::string message;
            try {
                while (scan.Next())
                    if (scan.Name() == "a") ++visited;
            } catch (const DataError& e) {
                message = e.what();
            }
            std::string stderrText = testing::internal::GetCapturedStderr();
            // The elements ahead of the break are handed out, while the broken one and the "after"
            // ones behind it are not.
            EXPECT_EQ(visited, before);
            EXPECT_NE(message.find("\"XML_Store/broken\""), std::string::npos) << message;
            std::string line = "line " + std::to_string(before + 2 + c.lineAfterLastElement);
            EXPECT_NE(message.find(line), std::string::npos) << message;
            EXPECT_EQ(stderrText, "");  // libxml2 prints nothing of its own
            EXPECT_TRUE(log.Lines().empty()) << log.Joined();  // the engine's boundary logs it, once
            // The failure lasts: a further step throws again and does not pass for a normal end of
            // the document.
            EXPECT_THROW(scan.Next(), DataError);
        }
    }
}

// Plain documents are read by the scanner's own reader; a processing
// instruction after the root leaves the same document to libxml2's. Both must
// hand out the same elements, attributes and lines.
TEST_F(ElementScanTest, PlainDocumentsReadTheSameByBothReaders) {
    // Between them these have a byte order mark, single quotes, CRLF line ends, spaces around "=",
    // ">" inside values, multi-byte text, separate end tags and a root that is the only element.
    const char* docs[] = {
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<messages>\n  <message id=\"1\" name=\"Key1\" text=\"One\"/>\n"
        "  <message id=\"2\" name=\"Key1\" text=\"Two > one\"/>\n</messages>\n",
        "\xEF\xBB\xBF<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\r\n<!-- made by hand -->\r\n"
        "<r a = 'x > y' b=\"caf\xC3\xA9 \xE2\x82\xAC\"><g>\n text \xF0\x9F\x8C\x8A ]] here\n<e k=\"\"/></g ><!-- c --></r>",
        "<r>\n\n<a k=\"1\"></a>\n<b k=\"2\">\n</b>\n</r>\n<!-- after -->\n",
        "<r/>",
    };
    // Covers the attribute names used in the documents above; a new document with other names
    // needs them added here, or their values go uncompared.
    const char* attrs[] = {"id", "name", "text", "a", "b", "k"};
    auto visits = [&](const std::string& text) {
        auto scan = ElementScan::FromText(text, "plain");
        // The line before the first step is recorded too, so the readers must also agree on where
        // they start.
        std::vector<std::string> out{std::to_string(scan.Line())};
        while (scan.Next()) {
            std::string v = (scan.IsEnd() ? "/" : "") + scan.Name() + (scan.IsEmpty() ? " (empty)" : "") + " @" +
                            std::to_string(scan.Line());
            for (const char* a : attrs)
                if (auto value = scan.Attr(a)) v += std::string(" ") + a + "=" + *value;
            out.push_back(v);
        }
        return out;
    };
    for (const char* doc : docs) {
        SCOPED_TRACE(doc);
        const std::vector<std::string> plain = visits(doc);
        // The instruction is appended after the last character, so it shifts no line of the
        // document before it.
        EXPECT_EQ(plain, visits(std::string(doc) + "<?fallback?>"));
        // The starting line is one entry by itself. More than one shows that elements were really
        // visited and that the two readers did not merely agree on nothing.
        EXPECT_GT(plain.size(), 1u);
    }
    // A fault anywhere still leaves the elements before it and then throws.
    auto scan = ElementScan::FromText("<r><a k=\"1\"/><a k=\"2\" k=\"3\"/></r>", "twice");
    // Steps over <r> to the first <a>. The second <a> names "k" twice, which is not well-formed,
    // so the step onto it throws.
    ASSERT_TRUE(scan.Next() && scan.Next());
    EXPECT_EQ(scan.Attr("k"), "1");
    EXPECT_THROW(scan.Next(), DataError);
}

TEST_F(ElementScanTest, DocumentTypesAndOversizedAttributesAreRefused) {
    // Expanding the 4000 references to a 50000-character entity would give 200 million characters
    // in one attribute.
    std::string bomb = "<!DOCTYPE r [<!ENTITY e \"" + std::string(50000, 'x') + "\">]><r><city PosX=\"";
    for (int i = 0; i < 4000; ++i) bomb += "&e;";
    bomb += "\"/></r>";
    Write("XML_Store/XML_city/bomb", bomb);
    auto started = std::chrono::steady_clock::now();
    try {
        ElementScan scan("XML_Store/XML_city/bomb");
        while (scan.Next()) scan.Attr("PosX");
        ADD_FAILURE() << "scanned";
    } catch (const DataError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("\"XML_Store/XML_city/bomb\" is refused"), std::string::npos) << m;
        // The message must name the document type as the reason, so that a failure for some other
        // cause does not pass.
        EXPECT_NE(m.find("DOCTYPE"), std::string::npos) << m;
    }
    // The refusal has to come before the entities are expanded; the time limit would show it if
    // they were.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));

    // An attribute longer than any data value: its element's lookup fails, with a short message.
    auto scan = ElementScan::FromText("<r><a k=\"1\" v=\"" + std::string(100000, 'v') + "\"/><b k=\"2\"/></r>", "big");
    ASSERT_TRUE(scan.Next() && scan.Next());
    // The oversized "v" sits on this same element and does not hinder reading "k".
    EXPECT_EQ(scan.Attr("k"), "1");
    try {
        scan.Attr("v");
        ADD_FAILURE() << "read";
    } catch (const DataError& e) {
        // The 100000-character value must not be quoted in full in the message.
        EXPECT_LT(std::string(e.what()).size(), 300u);
    }
    // The refused attribute does not end the scan. The self-closed <a> has no end visit, so this
    // step lands on <b>.
    ASSERT_TRUE(scan.Next());
    EXPECT_EQ(scan.Attr("k"), "2");
}

TEST_F(ElementScanTest, MissingFileAndUnsafePathsThrow) {
    EXPECT_THROW(ElementScan("XML_Store/XML_ui/"), DataError);  // "langfile" still ""
    EXPECT_THROW(ElementScan("XML_Store/none"), DataError);
    EXPECT_THROW(ElementScan::LastMatch("XML_Store/none", "a", "k", "1", "v"), DataError);

    // A readable document just outside the content root is never reached.
    std::ofstream(dir_ / "outside.xml") << "<r><a k=\"1\" v=\"secret\"/></r>";
    // The paths leave the root by a leading "..", by ".." further in, by an absolute path and with
    // a backslash. The first three lead to the file just written once ".xml" is added, so a lookup
    // that followed them would find "secret" and not throw.
    const std::vector<std::string> unsafe = {"../outside", "XML_Store/../../outside", (dir_ / "outside").string(),
                                             "..\\outside"};
    for (const std::string& path : unsafe) {
        SCOPED_TRACE(path);
        EXPECT_THROW(ElementScan::LastMatch(path, "a", "k", "1", "v"), DataError);
    }
}

}  // namespace
