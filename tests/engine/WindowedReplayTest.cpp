#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <string>

#include "tests/support/WindowedRun.h"

namespace {

// A player past the tutorial, sent to the first mission's arena battle.
bool SeedStore(const std::string& path) {
    std::remove(path.c_str());
    for (const char* side : {"-wal", "-shm"}) std::remove((path + side).c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    const char* sql =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
        "INSERT INTO prefs VALUES('prefab_id','int',1),('prefab1','string','goEgyptBoat1'),"
        "('language','string','English'),('langfile','string','english'),('gomap','string','goHeliopolis'),"
        "('cityxml','string','heliopolis'),('nameTargetGO','string','goMission0Target1'),"
        "('arena_scene','string','arena_scene1v1'),('adtimes','int',2),"
        "('ipirates_tutorial0','int',1),('ipirates_tutorial01','int',1),('ipirates_tutorial1','int',1),"
        "('ipirates_tutorial2','int',1);";
    const bool ok = sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

}  // namespace

// A script plays on the fixed 1/60 s clock in a window too, so a windowed run
// ends exactly where the headless run of the same script ends.
TEST(WindowedReplay, AScriptedWindowedBattleEndsAsTheHeadlessOne) {
    picturetest::WindowedRun run("replay");
    if (const std::string why = run.Unavailable(); !why.empty()) GTEST_SKIP() << why;
    {
        std::ofstream script(run.File("fight.txt"));
        script << "wait 5\nkey space\nhold-key left 40\nkey SPACE\nhold-key Right 30\nwait 60\n"
                  "screenshot /dev/full\n";
    }
    const std::string store = run.File("prefs.sqlite");  // the store every run of `run` uses
    auto play = [&](const std::vector<std::string>& extra, const std::string& dump) {
        EXPECT_TRUE(SeedStore(store));
        std::vector<std::string> args = {"--scene", "4_ArenaScene", "--size", "320x180", "--seed", "7",
                                         "--script", run.File("fight.txt"), "--dump", run.File(dump)};
        args.insert(args.end(), extra.begin(), extra.end());
        EXPECT_EQ(run.Run(args), 0) << run.Log();
        return testsupport::ReadFile(run.File(dump));
    };
    const std::string windowed = play({}, "windowed.json");
    const std::string headless = play({"--headless"}, "headless.json");
    ASSERT_NE(headless.find("\"goPlayer\""), std::string::npos) << headless.substr(0, 400);
    EXPECT_NE(headless.find("\"frame\": 140"), std::string::npos) << headless.substr(0, 200);
    // A picture that cannot be written is said so once, with the script's line.
    const std::string log = run.Log();
    size_t said = 0;
    for (size_t at = 0; (at = log.find("fight.txt:7: screenshot \"/dev/full\" not written", at)) != std::string::npos; ++at)
        ++said;
    EXPECT_EQ(said, 1u) << log;
    if (windowed != headless) run.KeepFiles();
    EXPECT_TRUE(windowed == headless) << "the dumps differ; kept in " << run.File("");
}
