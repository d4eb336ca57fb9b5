#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/PersistentStore.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PersistentStore;

namespace {

// A second connection, as another program (or the sqlite3 tool) would open it.
class Peer {
public:
    explicit Peer(const std::string& path) { sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr); }
    ~Peer() { sqlite3_close_v2(db_); }
    // "type|typeof(value)|value" of one key, or "" when it has no row.
    std::string Row(const std::string& key) const {
        return One("SELECT type || '|' || typeof(value) || '|' || value FROM prefs WHERE key = '" + key + "'");
    }
    std::string One(const std::string& sql) const {
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
            sqlite3_column_text(st, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    }
    int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/galleys_store_XXXXXX";
        dir_ = mkdtemp(tmpl);
        path_ = (dir_ / "user" / "prefs.db").string();
    }
    void TearDown() override {
        PersistentStore::OpenInMemory();
        fs::remove_all(dir_);
    }
    static void WriteFile(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(StoreTest, TypedValuesDefaultsAndDeletion) {
    PersistentStore::Open(path_);
    EXPECT_EQ(PersistentStore::Path(), path_);
    EXPECT_EQ(PersistentStore::GetString("prefab1"), "");
    EXPECT_EQ(PersistentStore::GetInt("gold"), 0);
    EXPECT_EQ(PersistentStore::GetFloat("audioVolume"), 0.0f);
    EXPECT_FALSE(PersistentStore::HasKey("gold"));

    PersistentStore::SetString("prefab1", "goEgyptBoat1");
    PersistentStore::SetInt("gold", -25);
    PersistentStore::SetFloat("audioVolume", 0.5f);
    // Each key answers only to the type it was written with.
    struct Case {
        const char* key;
        std::string asString;
        int32_t asInt;
        float asFloat;
    } cases[] = {{"prefab1", "goEgyptBoat1", 0, 0.0f}, {"gold", "", -25, 0.0f}, {"audioVolume", "", 0, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(PersistentStore::HasKey(c.key));
        EXPECT_EQ(PersistentStore::GetString(c.key), c.asString);
        EXPECT_EQ(PersistentStore::GetInt(c.key), c.asInt);
        EXPECT_EQ(PersistentStore::GetFloat(c.key), c.asFloat);
    }
    // Rewriting with another type replaces the value and its type.
    PersistentStore::SetString("gold", "lots");
    EXPECT_EQ(PersistentStore::GetInt("gold"), 0);
    EXPECT_EQ(PersistentStore::GetString("gold"), "lots");

    auto entries = PersistentStore::Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "audioVolume");
    EXPECT_EQ(entries[0].type, "float");
    EXPECT_EQ(entries[0].value, "0.5");
    EXPECT_EQ(entries[1].key, "gold");
    EXPECT_EQ(entries[2].key, "prefab1");

    PersistentStore::DeleteKey("gold");
    EXPECT_FALSE(PersistentStore::HasKey("gold"));
    EXPECT_EQ(PersistentStore::GetString("gold"), "");
    PersistentStore::DeleteAll();
    EXPECT_TRUE(PersistentStore::Entries().empty());

    PersistentStore::OpenInMemory();
    EXPECT_EQ(PersistentStore::Path(), "");
    EXPECT_TRUE(PersistentStore::Entries().empty());
    PersistentStore::SetInt("level", 3);
    EXPECT_EQ(PersistentStore::GetInt("level"), 3);
}

TEST_F(StoreTest, ValuesSurviveCloseAndReopen) {
    PersistentStore::Open(path_);
    PersistentStore::SetString("language", "Русский \"quoted\" 'x'");
    PersistentStore::SetString("resultBattle", "");
    PersistentStore::SetInt("min", INT32_MIN);
    PersistentStore::SetInt("max", INT32_MAX);
    PersistentStore::SetFloat("1MainCameraPosX", -12.345678f);
    PersistentStore::SetFloat("tiny", 1e-30f);
    PersistentStore::SetInt("gone", 1);
    PersistentStore::DeleteKey("gone");
    PersistentStore::Save();
    PersistentStore::Close();
    EXPECT_EQ(PersistentStore::GetInt("max"), 0);  // closed: back in memory

    PersistentStore::Open(path_);
    EXPECT_EQ(PersistentStore::GetString("language"), "Русский \"quoted\" 'x'");
    EXPECT_TRUE(PersistentStore::HasKey("resultBattle"));
    EXPECT_EQ(PersistentStore::GetInt("min"), INT32_MIN);
    EXPECT_EQ(PersistentStore::GetInt("max"), INT32_MAX);
    EXPECT_EQ(PersistentStore::GetFloat("1MainCameraPosX"), -12.345678f);
    EXPECT_EQ(PersistentStore::GetFloat("tiny"), 1e-30f);
    EXPECT_FALSE(PersistentStore::HasKey("gone"));
}

TEST_F(StoreTest, EveryWriteIsCommittedAtOnceInTheDocumentedSchema) {
    PersistentStore::Open(path_);
    Peer peer(path_);
    EXPECT_EQ(peer.One("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)");
    EXPECT_EQ(peer.One("PRAGMA journal_mode"), "wal");

    // No Save() and no Close(): what another connection sees is what survives a kill.
    PersistentStore::SetString("gomap", "goHeliopolis");
    EXPECT_EQ(peer.Row("gomap"), "string|text|goHeliopolis");
    PersistentStore::SetInt("gomap", 7);
    EXPECT_EQ(peer.Row("gomap"), "int|integer|7");
    PersistentStore::SetFloat("speed_player", 2.5f);
    EXPECT_EQ(peer.Row("speed_player"), "float|real|2.5");
    PersistentStore::DeleteKey("gomap");
    EXPECT_EQ(peer.Row("gomap"), "");
    PersistentStore::DeleteAll();
    EXPECT_EQ(peer.One("SELECT count(*) FROM prefs"), "0");
}

TEST_F(StoreTest, UnreadableFileIsMovedAsideWithOneLogLine) {
    auto garbage = [](const std::string& path) {
        WriteFile(path, std::string("this is no database\0\x01\x02", 23) + std::string(5000, 'x'));
        WriteFile(path + "-wal", "stale log of the broken file");
    };
    auto wrongSchema = [](const std::string& path) {
        sqlite3* db = nullptr;
        fs::create_directories(fs::path(path).parent_path());
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, v INTEGER); INSERT INTO prefs VALUES('gold', 5)", nullptr,
                     nullptr, nullptr);
        sqlite3_close(db);
    };
    auto foreignDatabase = [](const std::string& path) {
        sqlite3* db = nullptr;
        fs::create_directories(fs::path(path).parent_path());
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE photos(id INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    struct Case {
        const char* what;
        void (*make)(const std::string&);
    } cases[] = {{"garbage", +garbage}, {"wrong schema", +wrongSchema}, {"foreign database", +foreignDatabase}};

    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        PersistentStore::OpenInMemory();
        c.make(path_);
        std::string before = ReadFile(path_);
        std::string aside = path_ + ".corrupt-" + std::to_string(n);

        LogCapture log;
        PersistentStore::Open(path_);
        ASSERT_EQ(log.Lines().size(), 1u) << log.Joined();
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains(path_ + "\""));
        EXPECT_TRUE(log.Contains(aside));
        EXPECT_TRUE(ReadFile(aside) == before);  // kept for inspection, untouched

        // A fresh store: empty (nothing replayed from the old WAL) and working.
        EXPECT_EQ(PersistentStore::Path(), path_);
        EXPECT_TRUE(PersistentStore::Entries().empty());
        PersistentStore::SetInt("gold", 9);
        PersistentStore::Close();
        PersistentStore::Open(path_);
        EXPECT_EQ(PersistentStore::GetInt("gold"), 9);
        EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
        PersistentStore::Close();
        fs::remove(path_);
    }
}

TEST_F(StoreTest, FailedWritesLogOnceKeepValuesAndCatchUp) {
    PersistentStore::Open(path_);
    PersistentStore::SetInt("score", 1);
    Peer peer(path_);
    ASSERT_EQ(peer.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);  // another program holds the file

    LogCapture log;
    PersistentStore::SetInt("score", 2);
    PersistentStore::SetString("region", "Egypt");
    PersistentStore::DeleteKey("score");
    PersistentStore::SetInt("level", 4);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << log.Joined();
    // The game goes on with the values it wrote.
    EXPECT_FALSE(PersistentStore::HasKey("score"));
    EXPECT_EQ(PersistentStore::GetString("region"), "Egypt");
    EXPECT_EQ(PersistentStore::GetInt("level"), 4);

    ASSERT_EQ(peer.Exec("ROLLBACK"), SQLITE_OK);
    PersistentStore::SetInt("gold", 3);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << log.Joined();
    EXPECT_EQ(peer.Row("score"), "");
    EXPECT_EQ(peer.Row("region"), "string|text|Egypt");
    EXPECT_EQ(peer.Row("level"), "int|integer|4");
    EXPECT_EQ(peer.Row("gold"), "int|integer|3");
}

TEST_F(StoreTest, FileRemovedWhileRunningIsWrittenAnew) {
    PersistentStore::Open(path_);
    PersistentStore::SetString("prefab1", "goEgyptBoat1");
    // The user clears the app's data while the game runs.
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(path_ + suffix);

    LogCapture log;
    PersistentStore::SetInt("gold", 10);
    EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
    EXPECT_TRUE(fs::exists(path_));
    Peer peer(path_);
    EXPECT_EQ(peer.Row("prefab1"), "string|text|goEgyptBoat1");
    EXPECT_EQ(peer.Row("gold"), "int|integer|10");
}

}  // namespace
