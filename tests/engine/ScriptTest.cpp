#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/script/ScriptRunner.h"
#include "tests/battle/BattleTestKit.h"
#include "tests/support/HarnessFixture.h"

using engine::GameObject;
using engine::PersistentStore;
using namespace battletest;

namespace {

int Shots(const std::string& tmpl) {
    int n = 0;
    for (GameObject* g : engine::SceneManager::GetActiveScene().AllObjectsInHierarchyOrder())
        if (g->name == tmpl + "(Clone)") ++n;
    return n;
}

void Play(engine::testing::GameHarness& h, const std::string& text) {
    engine::script::ScriptRunner script;
    script.Load(text, "fight.txt");
    for (int guard = 0; !script.Finished() && guard < 600; ++guard) {
        script.BeforeFrame();
        h.Step();
    }
}

// The arena with its one enemy moved within range, straight ahead.
std::unique_ptr<engine::testing::GameHarness> ArenaInRange() {
    auto h = Harness();
    PlayedStore();
    PersistentStore::SetString("arena_scene", "test_arena");
    Enter(*h, "4_ArenaScene");
    GameObject* far = h->Find("goFar");
    far->GetComponentByTypeName("PatrolMove")->enabled = false;
    const engine::Vector3 p = h->Find("goPlayer")->transform->position();
    far->transform->SetPosition({p.x, 0, p.z + 150});
    h->Step();
    return h;
}

}  // namespace

// Key names go in any case; a line that cannot be done says so once, with its line
// number, and touches nothing: a missing object, a button on the hidden pause panel
// (a tap there would land on whatever lies beneath), an unknown key, a file not written.
TEST(Script, KeysInAnyCaseAndOneWarningWithItsLineForEachCommandThatCannotBeDone) {
    auto h = ArenaInRange();
    h->Find(kBtnCinema)->SetActive(false);
    engine::LogCapture log;
    std::string text =
        "key space\n"
        "tap-object NoSuchThing\n"
        "tap-object CanvasUISceneBattle/CanvasPause/pPause/btnExit\n"
        "click CanvasUISceneBattle/CanvasPause/pPause/btnRestart\n"
        "key Spcae\n"
        "click " + std::string(kBtnCinema) + "\n"
        "hold-key NoKey 3\n"
        "key AC Back\n"
        "wait 2\n";
    const bool full = std::filesystem::exists("/dev/full");
    if (full) text += "dump /dev/full\n";
    Play(*h, text);

    EXPECT_EQ(Shots("ScorpioDart"), 1) << "\"key space\" fires";
    EXPECT_EQ(h->SceneName(), "4_ArenaScene");
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(testsupport::CanvasOn(*h, kPause));
    struct Expected {
        const char* line;
        const char* says;
    };
    std::vector<Expected> expected = {{"fight.txt:2:", "is not in the scene"},
                                      {"fight.txt:3:", "hidden canvas"},
                                      {"fight.txt:4:", "hidden canvas"},
                                      {"fight.txt:5:", "unknown key"},
                                      {"fight.txt:6:", "switched off"},
                                      {"fight.txt:7:", "unknown key"}};
    if (full) expected.push_back({"fight.txt:10:", "not written"});
    for (const Expected& e : expected) {
        EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning, e.line), 1) << e.line << "\n" << log.Joined();
        EXPECT_EQ(log.Count(e.line), 1) << log.Joined();
        EXPECT_TRUE(log.Contains(e.says)) << e.says;
    }
    EXPECT_EQ(log.Count("fight.txt:1:"), 0);
    EXPECT_EQ(log.Count("fight.txt:8:"), 0) << "a key name of two words";
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), static_cast<int>(expected.size())) << log.Joined();
}

TEST(Script, AFileIsReadUpToItsCapAndAFolderIsRefused) {
    std::string why;
    EXPECT_FALSE(engine::script::ScriptRunner::ReadFile("/", why));
    EXPECT_NE(why.find("is a folder"), std::string::npos) << why;
    EXPECT_FALSE(engine::script::ScriptRunner::ReadFile("/dev/zero", why));
    EXPECT_NE(why.find("longer than"), std::string::npos) << why;
    engine::LogCapture log;
    engine::script::ScriptRunner script;
    EXPECT_FALSE(script.LoadFile("/"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(script.Finished());
}

// The pad's commands drive SDL's virtual pad: `pad` is one frame down, `hold-pad`
// keeps a stick or button down its frames, names go in any case and of several
// words; an unknown name is one warning and presses nothing.
TEST(Script, PadCommandsPressTheVirtualPadForTheirFrames) {
    auto h = ArenaInRange();
    engine::LogCapture log;
    engine::script::ScriptRunner script;
    script.Load("pad a\nhold-pad left stick left 3\npad Spcae\nhold-pad Start x\nunplug-pad\n", "pad.txt");
    std::vector<std::string> seen;  // per frame, the pad keys down
    for (int guard = 0; !script.Finished() && guard < 60; ++guard) {
        script.BeforeFrame();
        h->Step();
        std::string down;
        for (const std::string& k : engine::Input::PadNames())
            if (engine::Input::GetKey(k)) down += k + ";";
        seen.push_back(down);
    }
    const std::vector<std::string> expected = {"Pad A;", "", "Pad Left Stick Left;", "Pad Left Stick Left;",
                                               "Pad Left Stick Left;", "", ""};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Shots("ScorpioDart"), 1) << "\"pad a\" fires";
    EXPECT_EQ(engine::Input::PadStick(0).x, 0.0f) << "the stick is back at rest";
    EXPECT_EQ(engine::Input::lastDevice(), engine::Input::Device::Pad);
    h->Key("Left");
    EXPECT_EQ(engine::Input::lastDevice(), engine::Input::Device::Keys);
    EXPECT_EQ(engine::Gamepads::Count(), 0) << "unplugged";
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning, "pad.txt:3:"), 1) << log.Joined();
    EXPECT_TRUE(log.Contains("unknown pad button")) << log.Joined();
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning, "pad.txt:4:"), 1) << log.Joined();
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 2) << log.Joined();
}
