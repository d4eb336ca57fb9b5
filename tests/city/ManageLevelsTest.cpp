/*
 * Checks how the pending score in "add_score" is moved into a writable copy of the level file, and
 * that it stays pending when the level data cannot be read. Each test stores a pending score,
 * loads a scene and steps it, then looks at the store and at the file on disk through Written. The
 * last test also follows the same points into the player's own score and level.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "city/ManageLevels.h"
#include "engine/core/Log.h"
#include "engine/xml/XmlDocument.h"
#include "tests/city/CityMenuFixture.h"

using citytest::MenuFixture;
using engine::PersistentStore;
using engine::testing::GameHarness;

namespace {

// score and level of the writable copy's first "level" element.
std::pair<std::string, std::string> Written() {
    // The file is parsed again on each call, so a second call sees later writes; a missing
    // attribute reads as "-", which matches no expected number.
    auto doc = engine::XmlDocument::LoadFile(ManageLevels::WritablePath());
    auto level = doc.SelectSingleNode("//level");
    return {level.Attr("score").value_or("-"), level.Attr("level").value_or("-")};
}

}  // namespace

TEST(LevelFileTest, MirrorsThePackagedScorePlusThePendingOneIntoUserData) {
    GameHarness h(MenuFixture("levels"));
    PersistentStore::SetInt("add_score", 250);
    h.LoadScene("Levels");
    h.Step();
    // The packaged file's last "level" says 100; the copy is made on first use.
    EXPECT_EQ(Written(), (std::pair<std::string, std::string>{"350", "0"}));
    EXPECT_EQ(PersistentStore::GetInt("add_score"), 0);
    EXPECT_EQ(ManageLevels::WritablePath().rfind(engine::Platform::DataPath(), 0), 0u);

    PersistentStore::SetInt("add_score", 400);
    h.Step();
    // The sum starts from the packaged 100 again: 100 + 400 = 500, not 350 + 400 = 750. Reaching
    // 500 also moves the level from 0 to 1.
    EXPECT_EQ(Written(), (std::pair<std::string, std::string>{"500", "1"}));
    EXPECT_EQ(PersistentStore::GetInt("add_score"), 0);
    // The packaged file is never written.
    EXPECT_EQ(engine::Resources::LoadText("XML_Store/XML_player/player").find("500"), std::string::npos);
}

TEST(LevelFileTest, ABrokenFileLeavesThePendingScoreAlone) {
    {
        // Each half has its own block so that the first harness is destroyed before the second one
        // is built.
        GameHarness h(MenuFixture("levels_bad"));
        PersistentStore::SetInt("add_score", 40);
        engine::LogCapture log;
        h.LoadScene("Levels");
        h.Step(3);
        EXPECT_TRUE(log.Contains("lots"));
        EXPECT_EQ(PersistentStore::GetInt("add_score"), 40);
        EXPECT_FALSE(std::filesystem::exists(ManageLevels::WritablePath()));
    }
    {
        GameHarness h(MenuFixture("levels"));
        std::filesystem::create_directories(std::filesystem::path(ManageLevels::WritablePath()).parent_path());
        // The temporary stream closes at the end of this statement, so the cut-off XML is on disk
        // before the scene loads. The directory is created first because ofstream does not create
        // one.
        std::ofstream(ManageLevels::WritablePath()) << "<system><level score=";
        PersistentStore::SetInt("add_score", 40);
        engine::LogCapture log;
        h.LoadScene("Levels");
        h.Step(3);
        EXPECT_GE(log.CountLevel(engine::LogLevel::Error), 1);
        EXPECT_EQ(PersistentStore::GetInt("add_score"), 40);
    }
}

TEST(LevelFileTest, WithTheOverlayThePlayerStillGetsThePendingScore) {
    GameHarness h(MenuFixture());
    PersistentStore::SetInt("score", 480);
    PersistentStore::SetInt("add_score", 40);
    h.LoadScene("2_SceneCity");
    h.Step(3);
    // The 40 points count in both places: 480 + 40 = 520 in the store, which gives level 1, while
    // the file shows 40 and level 0.
    EXPECT_EQ(PersistentStore::GetInt("score"), 520);
    EXPECT_EQ(PersistentStore::GetInt("level"), 1);
    EXPECT_EQ(PersistentStore::GetInt("add_score"), 0);
    EXPECT_EQ(Written(), (std::pair<std::string, std::string>{"40", "0"}));
}
