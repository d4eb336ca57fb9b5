// Content that is broken or built to hurt: each is refused or skipped with a
// clear log line, and the rest of the scene still loads.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>

#include "engine/Engine.h"
#include "engine/core/DataError.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/PersistentStore.h"
#include "engine/testing/GameHarness.h"
#include "engine/xml/ElementScan.h"
#include "tests/support/Footprint.h"
#include "tests/support/HarnessFixture.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

// Without an argument the root is the checked-in hostile fixture; tests that write their own files
// pass the temporary content folder instead.
HarnessOptions Hostile(const std::string& root = testsupport::FixturePath("hostile")) {
    testsupport::Options o = testsupport::Options::Root(root);
    o.createServices = false;
    return o;
}

// Gives a test a fresh folder with a content root one level down. What is written directly in dir_
// is therefore outside the content, yet close enough for links to reach it.
class TempContent : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/galleys_hostile_XXXXXX";
        dir_ = mkdtemp(tmpl);
        fs::create_directories(dir_ / "content" / "Scenes");
    }
    // remove_all deletes links themselves and not what they point to, so the links to dir_ and
    // /dev/zero made by the tests do no harm here.
    void TearDown() override { fs::remove_all(dir_); }
    void Write(const fs::path& relative, const std::string& text) {
        fs::create_directories((dir_ / relative).parent_path());
        std::ofstream(dir_ / relative, std::ios::binary) << text;
    }
    std::string Root() const { return (dir_ / "content").string(); }
    fs::path dir_;
};

TEST(HostileContent, TemplatesThatContainThemselvesAreSkippedWithTheirPath) {
    GameHarness h(Hostile());
    LogCapture log;
    h.LoadScene("Cycles");
    // One line for the template that names itself and one for the pair that name each other,
    // however many levels the cycle could run.
    EXPECT_EQ(log.Count("contains itself"), 2) << log.Joined();
    EXPECT_TRUE(log.Contains("Loop/Self -> Loop/Self")) << log.Joined();
    EXPECT_TRUE(log.Contains("Loop/Parent -> Loop/Child -> Loop/Parent")) << log.Joined();
    // Everything up to the repeat is built, and the rest of the scene too.
    for (const char* path : {"Before", "After", "Self", "Parent/Child"}) EXPECT_NE(h.Find(path), nullptr) << path;
    EXPECT_TRUE(log.Contains("scene loaded: Cycles"));
}

TEST_F(TempContent, DeepNestingIsCutAtTheLimitWithOneLine) {
    // 100,000 nested children, as a file.
    std::string text = "{\"objects\": [";
    const int depth = 100000;
    for (int i = 0; i < depth; ++i) text += "{\"name\": \"n\", \"children\": [";
    // Closes the list and the object of one level per turn; the innermost list stays empty.
    for (int i = 0; i < depth; ++i) text += "]}";
    text += "]}";
    Write("content/Scenes/Deep.scene.json", text);
    GameHarness h(Hostile(Root()));
    LogCapture log;
    h.LoadScene("Deep");
    EXPECT_EQ(log.Count("nested deeper than"), 1) << log.Joined();
    EXPECT_TRUE(log.Contains("Scenes/Deep.scene.json"));
    // One name plus kMaxDepth - 1 times "/n" is a path of exactly kMaxDepth objects. That last
    // permitted level must exist and the one below it must not, which pins the limit from both
    // sides.
    std::string path = "n";
    for (int i = 1; i < engine::SceneLoader::kMaxDepth; ++i) path += "/n";
    EXPECT_NE(h.Find(path), nullptr);
    EXPECT_EQ(h.Find(path + "/n"), nullptr);
    h.Step(2);  // and the game goes on
}

TEST(HostileContent, ObjectsThatAreNoListAndNumbersOutOfRangeAreLogged) {
    GameHarness h(Hostile());
    {
        // The block ends this capture before the next scene loads, so the counts for "Numbers"
        // start from nothing.
        LogCapture log;
        h.LoadScene("NotArray");
        EXPECT_EQ(log.Count("\"objects\" is not an array"), 1) << log.Joined();
    }
    LogCapture log;
    h.LoadScene("Numbers");
    engine::GameObject* far = h.Find("Far");
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->transform->localPosition, engine::Vector3(0, 0, 0));  // skipped, not inf
    // A refused position does not cost the object its other fields: the scale from the same entry
    // is still applied.
    EXPECT_EQ(far->transform->localScale, engine::Vector3(2, 2, 2));
    EXPECT_EQ(log.Count("out of range"), 4) << log.Joined();  // position, rotation, mass, constraints
    EXPECT_TRUE(log.Contains("\"children\" of \"Fine\" is not an array")) << log.Joined();
    EXPECT_TRUE(log.Contains("\"components\" of \"Fine\" is not an array")) << log.Joined();
    auto* body = h.Find("Body")->GetComponent<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    // The refused numbers leave the body with mass 1 and no constraints.
    EXPECT_EQ(body->mass, 1.0f);
    EXPECT_EQ(body->constraints, 0);
}

TEST_F(TempContent, LinksThatLeadOutOfTheContentAreRefused) {
    Write("secret.xml", "<r><message name=\"k\" text=\"secret\"/></r>");
    Write("content/XML_Store/inside.xml", "<r><message name=\"k\" text=\"inside\"/></r>");
    fs::create_directories(dir_ / "content" / "XML_Store" / "XML_ui");
    // Three kinds of link: a file link that leads out, a folder link "up" that makes up/secret
    // reach the file above the content, and a relative link. The last resolves from its own
    // folder, so XML_ui/../inside.xml is XML_Store/inside.xml and stays within.
    fs::create_symlink(dir_ / "secret.xml", dir_ / "content" / "XML_Store" / "XML_ui" / "English.xml");
    fs::create_symlink(dir_, dir_ / "content" / "XML_Store" / "up");
    fs::create_symlink("../inside.xml", dir_ / "content" / "XML_Store" / "XML_ui" / "Local.xml");
    engine::Resources::SetContentRoot(Root());
    LogCapture log;
    // Twice: the second time the folders' real locations are already known.
    for (int pass = 0; pass < 2; ++pass)
        for (const char* path : {"XML_Store/XML_ui/English", "XML_Store/up/secret"}) {
            SCOPED_TRACE(path);
            EXPECT_THROW(engine::ElementScan::LastMatch(path, "message", "name", "k", "text"), engine::DataError);
            EXPECT_EQ(engine::Resources::TryLoadText(path), std::nullopt);
        }
    // Two passes, two paths and two lookups for each path make 2 * 2 * 2 = 8 refusals, so a
    // repeated refusal is logged again and not swallowed.
    EXPECT_EQ(log.Count("a link leads outside the content"), 8) << log.Joined();
    EXPECT_EQ(engine::Resources::ReadFile("XML_Store/up/secret.xml"), std::nullopt);
    // A link that stays inside is content like any other.
    EXPECT_EQ(engine::ElementScan::LastMatch("XML_Store/XML_ui/Local", "message", "name", "k", "text"), "inside");
    // Every lookup looks at the file itself: one turned into a link that leads
    // out is refused at the next lookup, its folder known or not.
    Write("content/XML_Store/XML_ui/Plain.xml", "<r><message name=\"k\" text=\"plain\"/></r>");
    // This successful lookup comes before the swap on purpose of the check: the path has been
    // served once when the file becomes a link.
    EXPECT_EQ(engine::ElementScan::LastMatch("XML_Store/XML_ui/Plain", "message", "name", "k", "text"), "plain");
    fs::remove(dir_ / "content" / "XML_Store" / "XML_ui" / "Plain.xml");
    fs::create_symlink(dir_ / "secret.xml", dir_ / "content" / "XML_Store" / "XML_ui" / "Plain.xml");
    EXPECT_THROW(engine::ElementScan::LastMatch("XML_Store/XML_ui/Plain", "message", "name", "k", "text"),
                 engine::DataError);
    // The content root outlives this test, so it is put back before the temporary folder is
    // removed.
    engine::Resources::SetContentRoot(GameHarness::GameContentRoot());
}

TEST_F(TempContent, TemplatesThatMultiplyStopAtTheObjectCapWithOneLine) {
    // Eight templates of a hundred bytes, each with ten children naming the
    // next: 10^8 objects if nothing stopped them.
    for (int i = 0; i < 8; ++i) {
        std::string children;
        // Files 0 to 6 name the next template ten times; file 7 ends the chain with ten plain
        // leaves.
        for (int k = 0; k < 10; ++k)
            children += std::string(k ? ", " : "") + (i < 7 ? "{\"template\": \"T/" + std::to_string(i + 1) + "\"}"
                                                             : std::string("{\"name\": \"leaf\"}"));
        Write("content/T/" + std::to_string(i) + ".prefab.json", "{\"name\": \"t\", \"children\": [" + children + "]}");
    }
    Write("content/Scenes/Bomb.scene.json", "{\"objects\": [{\"template\": \"T/0\"}, {\"name\": \"After\"}]}");
    Write("content/Scenes/Empty.scene.json", "{\"objects\": []}");
    struct Case {
        const char* name;
        std::function<void(GameHarness&)> build;
    };
    // The cap has to hold on both ways in: while a scene loads, and when a template is
    // instantiated into a running, empty scene.
    const Case cases[] = {
        {"scene", [](GameHarness& h) { h.LoadScene("Bomb"); }},
        {"instantiated", [](GameHarness& h) {
             h.LoadScene("Empty");
             engine::Instantiate("T/0");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The harness is built inside the measured function, so its loading counts towards the
        // peak and its lines end up in f.log.
        testsupport::Footprint f = testsupport::Measure([&] {
            GameHarness h(Hostile(Root()));
            c.build(h);
            h.Step(2);
            // The object count is passed out as a log line, which the check below looks for in
            // f.log.
            engine::Log::Info("objects " + std::to_string(engine::SceneManager::GetActiveScene().AllObjectsInHierarchyOrder().size()));
        });
        std::cout << testsupport::Describe(c.name, f);
        ASSERT_TRUE(f.finished);
        EXPECT_EQ(testsupport::Count(f.log, "more than 10000 objects in one scene or template; the rest are skipped"), 1)
            << f.log;
        EXPECT_EQ(testsupport::Count(f.log, "objects 10000"), 1) << f.log;
        // Memory has to stay bounded as well as the count: stopping at the cap after expanding the
        // whole tree would fail here.
        EXPECT_LT(f.peakMiB, 200.0);
    }
}

TEST_F(TempContent, FifosAndDevicesAreRefusedWithoutWaiting) {
    // Each would hold the game for good at its first read.
    fs::create_directories(dir_ / "content" / "XML_Store");
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and /dev/zero
    // never reaches an end. Both ASSERTs come before SetContentRoot, so an early return from them
    // cannot leave the root changed.
    ASSERT_EQ(mkfifo((dir_ / "content" / "XML_Store" / "fifo.xml").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir_ / "content" / "Scenes" / "Fifo.scene.json").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir_ / "content" / "XML_Store" / "zero.xml");
    engine::Resources::SetContentRoot(Root());
    LogCapture log;
    EXPECT_THROW(engine::ElementScan::LastMatch("XML_Store/fifo", "message", "name", "k", "text"), engine::DataError);
    EXPECT_EQ(engine::Resources::ReadFile("Scenes/Fifo.scene.json"), std::nullopt);
    EXPECT_EQ(engine::Resources::ReadFile("XML_Store/zero.xml"), std::nullopt);
    // The two FIFOs are refused for their kind. The link to /dev/zero is refused for where it
    // leads, so it counts under the other message.
    EXPECT_EQ(log.Count("not a regular file"), 2) << log.Joined();
    EXPECT_EQ(log.Count("a link leads outside the content"), 1) << log.Joined();
    engine::Resources::SetContentRoot(GameHarness::GameContentRoot());
}

}  // namespace

namespace {

TEST(HostileContent, AHugeStoreValueNeverMakesAHugeOrForgedLogLine) {
    GameHarness h;
    // Both values carry a line break followed by what looks like a log prefix. Written raw, the
    // text after the break would read as a log line of its own.
    engine::PersistentStore::SetString("cityxml", std::string(10 * 1024 * 1024, 'c') + "\n[error] forged");
    engine::PersistentStore::SetString("langfile", "english\n[info] forged");
    LogCapture log;
    h.LoadScene("2_SceneCity");
    h.Step(3);
    // With no lines the loop below would pass without checking anything.
    ASSERT_FALSE(log.Lines().empty());
    for (const auto& line : log.Lines()) {
        // The limit applies to the text of a line, with 40 characters allowed on top of kMaxLine.
        EXPECT_LT(line.text.size(), engine::Log::kMaxLine + 40);
        EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
    }
    // At least one line must carry the "bytes)" mark. The failure message is cut to 4000
    // characters so that it stays readable.
    EXPECT_TRUE(log.Contains("bytes)")) << log.Joined().substr(0, 4000);
}

}  // namespace
