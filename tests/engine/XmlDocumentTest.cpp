/*
 * Puts the XML wrapper through its whole range: navigation and path queries on text held in
 * memory, error reports for malformed input, a build, save, load and rewrite round on disk,
 * refusal of document types and oversized values, and the routing of libxml2 messages to the log.
 * A fixture gives each test its own temporary directory, and a helper turns node lists into
 * strings, so that order and content are compared in one step. Bad input is expected to surface as
 * a DataError whose text names the document, with nothing printed to stderr.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "engine/core/Log.h"
#include "engine/xml/XmlDocument.h"

namespace fs = std::filesystem;
using engine::DataError;
using engine::XmlDocument;
using engine::XmlNode;

namespace {

// With attr given, lists that attribute's value for each node and "-" for a node without it, so a
// missing attribute keeps its place in the list. Without attr it lists the element names.
std::vector<std::string> Names(const std::vector<XmlNode>& nodes, const char* attr = nullptr) {
    std::vector<std::string> out;
    for (const XmlNode& n : nodes) out.push_back(attr ? n.Attr(attr).value_or("-") : n.Name());
    return out;
}

class XmlDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the template has to be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/galleys_xmldoc_XXXXXX";
        dir_ = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(XmlDocumentTest, ParsesAndNavigatesElementsAttributesAndText) {
    XmlDocument doc = XmlDocument::Parse(
        "<?xml version=\"1.0\"?>\n<langCities>\n  <!-- per language -->\n"
        "  <English>\n    <s name=\"Memphis\">Memphis</s>\n    <s name=\"Thebes\">Thebes &amp; Karnak</s>\n"
        "  </English>\n  <Russian><s name=\"Memphis\">Мемфис</s></Russian>\n</langCities>\n",
        "Font/langCities");
    XmlNode root = doc.Root();
    EXPECT_EQ(root.Name(), "langCities");
    // To libxml2 the comment and the line breaks between elements are nodes too, yet Children() is
    // expected to skip them.
    EXPECT_EQ(Names(root.Children()), (std::vector<std::string>{"English", "Russian"}));
    XmlNode english = root.FirstChild("English");
    ASSERT_TRUE(english);
    // A child that isn't there comes back as a node that tests false, not as an exception.
    EXPECT_FALSE(root.FirstChild("German"));
    auto strings = english.Children();
    ASSERT_EQ(strings.size(), 2u);
    EXPECT_EQ(strings[1].Attr("name"), "Thebes");
    EXPECT_EQ(strings[1].Text(), "Thebes & Karnak");
    EXPECT_EQ(strings[1].Attr("missing"), std::nullopt);
    // Two handles to one element compare equal, whether it was reached from above or from below.
    EXPECT_EQ(strings[1].Parent(), english);
    EXPECT_EQ(root.FirstChild("Russian").Children()[0].Text(), "Мемфис");
}

TEST_F(XmlDocumentTest, PathQueries) {
    // Scores 1 and 3 sit directly below system and 2 sits one level deeper, so each expected list
    // shows which depth a path reached.
    XmlDocument doc = XmlDocument::Parse(
        "<system><level score=\"1\"/><group><level score=\"2\"/></group><level score=\"3\"/></system>");
    XmlNode root = doc.Root();
    // From the document the first step has to name the root element; from the root a relative path
    // starts with its children. So "level" finds nothing in the first case and 1 and 3 in the
    // second. A leading slash restarts at the document either way, and "*" also matches group,
    // which has no score and prints as "-".
    struct Case {
        bool fromDocument;
        const char* path;
        std::vector<std::string> scores;
    } cases[] = {
        {true, "system/level", {"1", "3"}},
        {true, "/system/level", {"1", "3"}},
        {true, "//level", {"1", "2", "3"}},
        {true, "/system/group/level", {"2"}},
        {true, "level", {}},
        {false, "level", {"1", "3"}},
        {false, "group/level", {"2"}},
        {false, "/system/level", {"1", "3"}},
        {false, "/level", {}},
        {false, "*", {"1", "-", "3"}},
        {false, "nothing/level", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fromDocument ? "document " : "root ") + c.path);
        auto nodes = c.fromDocument ? doc.SelectNodes(c.path) : root.SelectNodes(c.path);
        EXPECT_EQ(Names(nodes, "score"), c.scores);
        XmlNode first = c.fromDocument ? doc.SelectSingleNode(c.path) : root.SelectSingleNode(c.path);
        // The single-node query has to agree with the list: it gives a node exactly when the list
        // isn't empty.
        EXPECT_EQ(bool(first), !c.scores.empty());
    }
}

TEST_F(XmlDocumentTest, MalformedTextThrowsWithNameAndLine) {
    // In turn: no content, an unclosed element, a wrong end tag, a repeated attribute, two roots
    // and an undeclared entity.
    for (const char* text : {"", "<a>", "<a>\n</b>", "<a x='1' x='2'/>", "<a/><b/>", "<a>&undefined;</a>"}) {
        SCOPED_TRACE(text);
        testing::internal::CaptureStderr();
        try {
            XmlDocument::Parse(text, "XML_Store/XML_player/player");
            ADD_FAILURE() << "no throw";
        } catch (const DataError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("\"XML_Store/XML_player/player\""), std::string::npos) << m;
            EXPECT_NE(m.find("line"), std::string::npos) << m;
        }
        // GoogleTest allows one stderr capture at a time, so this one has to be closed before the
        // next round opens another.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    EXPECT_THROW(XmlDocument::LoadFile(dir_ / "missing.xml"), DataError);
}

TEST_F(XmlDocumentTest, BuildsSavesAndRewritesFiles) {
    // None of these parent folders exists in the fresh directory, so Save has to create them.
    fs::path file = dir_ / "data" / "Resources" / "XML_Store" / "XML_region" / "egypt.xml";
    {
        // The enclosing block ends this document's life before the file is loaded, so the later
        // checks rest on the file alone.
        XmlDocument doc;
        XmlNode root = doc.SetRoot("system");
        XmlNode map = root.AppendElement("map");
        map.SetAttr("id", "1");
        map.SetAttr("name", "Nile <delta> & \"sea\"");
        map.SetAttr("prefab", "");
        // CreateElement leaves the node outside the tree until AppendChild hangs it in. The
        // element below that is created but not appended must therefore be absent from the file.
        XmlNode city = doc.CreateElement("city");
        city.SetAttr("id", "2");
        root.AppendChild(city);
        doc.CreateElement("never-used");  // freed with the document
        doc.Save(file);
        std::string text = doc.ToString();
        // rfind with position 0 can match only at the very start, so this is a prefix check:
        // declaration, two-space indentation, and id written before name as it was set.
        EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<system>\n  <map id=\"1\" name=", 0), 0u)
            << text;
    }
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));

    // The capture tools' round: load, clear the root, write anew.
    XmlDocument doc = XmlDocument::LoadFile(file);
    XmlNode root = doc.Root();
    EXPECT_EQ(Names(root.Children()), (std::vector<std::string>{"map", "city"}));
    EXPECT_EQ(root.Children()[0].Attr("name"), "Nile <delta> & \"sea\"");
    // An empty attribute survives the round as an empty string, distinct from the nullopt of a
    // missing one.
    EXPECT_EQ(root.Children()[0].Attr("prefab"), "");
    // Gives RemoveAllAttrs something to delete; the reload below must not find it.
    root.SetAttr("stale", "x");
    root.RemoveAllChildren();
    root.RemoveAllAttrs();
    XmlNode terrain = root.AppendElement("terrain");
    terrain.SetAttr("PosX", "-12.5");
    terrain.SetText("a < b");
    doc.Save(file);

    XmlDocument again = XmlDocument::LoadFile(file);
    EXPECT_EQ(again.Root().Attr("stale"), std::nullopt);
    ASSERT_EQ(Names(again.Root().Children()), (std::vector<std::string>{"terrain"}));
    EXPECT_EQ(again.Root().Children()[0].Attr("PosX"), "-12.5");
    EXPECT_EQ(again.Root().Children()[0].Text(), "a < b");

    // A folder where the file should go: the save fails, loudly.
    fs::create_directories(dir_ / "blocked.xml");
    EXPECT_THROW(doc.Save(dir_ / "blocked.xml"), DataError);
}

TEST_F(XmlDocumentTest, DocumentTypesEntitiesAndOversizedValuesAreRefused) {
    fs::path secret = dir_ / "secret.txt";
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // case refers to the file.
    std::ofstream(secret) << "TOP-SECRET";
    // 4,000 references to an entity of 50,000 characters: 200 MB once expanded.
    std::string bomb = "<?xml version=\"1.0\"?>\n<!-- a comment first -->\n<!DOCTYPE r [<!ENTITY e \"" +
                       std::string(50000, 'x') + "\">]><r a=\"";
    for (int i = 0; i < 4000; ++i) bomb += "&e;";
    bomb += "\"/>";
    std::u16string wide = u"<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>";
    // FF FE is the little-endian byte order mark, which fits the copied units on a little-endian
    // machine. Each ASCII letter is then followed by a zero byte, so a plain byte search for
    // DOCTYPE would not find the word.
    std::string utf16 = "\xFF\xFE" + std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"external entity", "<!DOCTYPE r [<!ENTITY e SYSTEM \"file://" + secret.string() + "\">]><r>&e;</r>",
         "DOCTYPE"},
        {"internal entity bomb", bomb, "DOCTYPE"},
        {"plain DOCTYPE", "<!DOCTYPE r><r/>", "DOCTYPE"},
        {"UTF-16 DOCTYPE", utf16, "DOCTYPE"},
        {"huge attribute", "<r a=\"" + std::string(100000, 'y') + "\"/>", "attribute \"a\""},
        {"huge text", "<r><t>" + std::string(100000, 'y') + "</t></r>", "a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto started = std::chrono::steady_clock::now();
        try {
            XmlDocument::Parse(c.text, "XML_Store/attack");
            ADD_FAILURE() << "parsed";
        } catch (const DataError& e) {
            std::string m = e.what();
            EXPECT_NE(m.find("\"XML_Store/attack\" is refused"), std::string::npos) << m;
            EXPECT_NE(m.find(c.reason), std::string::npos) << m;
            EXPECT_EQ(m.find("TOP-SECRET"), std::string::npos);
            // Two inputs carry a value of 100,000 characters; the limit shows that the message
            // doesn't quote it whole.
            EXPECT_LT(m.size(), 400u);
        }
        // Refused before any expansion (a generous bound; the bomb alone took 20 s).
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    }
    // A DOCTYPE mentioned in a comment after the root is no declaration.
    EXPECT_EQ(XmlDocument::Parse("<r/><!-- <!DOCTYPE r> -->", "ok").Root().Name(), "r");
}

TEST_F(XmlDocumentTest, LibXmlMessagesGoToTheLogNotStderr) {
    // A conversion error is reported by libxml2 outside any one parse.
    std::string text = "<?xml version=\"1.0\" encoding=\"EUC-JP\"?><r a=\"\xff\xff\xff\"/>";
    // The FF bytes in the attribute are not valid EUC-JP, so converting the text fails. Both
    // captures have to be open before the parse, when the message is reported.
    engine::LogCapture log;
    testing::internal::CaptureStderr();
    EXPECT_THROW(XmlDocument::Parse(text, "XML_Store/euc"), DataError);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(log.Contains("XML: input conversion failed")) << log.Joined();
}

}  // namespace
