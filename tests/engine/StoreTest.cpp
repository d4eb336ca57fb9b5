/*
 * Checks a typed key-value store kept in an SQLite file, plus the cutting and escaping of log
 * text. Store tests write through the static PersistentStore calls, then look at the result from
 * three sides: the store's own reads, a second SQLite connection on the same file, and the
 * captured log lines. The store is global to the process, so the fixture gives each test its own
 * folder and puts the store back in memory afterwards. Cases that need other user rights or a
 * sudden death run in a forked child and come back as an exit status.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/PersistentStore.h"
#include "tests/support/FullDisk.h"

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PersistentStore;

namespace {

// A second connection, as another program (or the sqlite3 tool) would open it.
class Peer {
public:
    // There is no create flag, so a Peer can only attach to a file that already exists. Construct
    // it after the store has opened the path, or its queries just return "".
    explicit Peer(const std::string& path) { sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr); }
    ~Peer() { sqlite3_close_v2(db_); }
    // "type|typeof(value)|value" of one key, or "" when it has no row.
    std::string Row(const std::string& key) const {
        // The middle field is SQLite's own storage class, which tells a number from its text form:
        // SetInt("gold", 10) gives "int|integer|10", while a row holding the text '1234' would
        // give "int|text|1234".
        return One("SELECT type || '|' || typeof(value) || '|' || value FROM prefs WHERE key = '" + key + "'");
    }
    // Returns the first column of the first row as text. A statement that does not compile, a
    // result with no row and a NULL value all come back as "", so an expected "" means only that
    // nothing was read.
    std::string One(const std::string& sql) const {
        sqlite3_stmt* st = nullptr;
        std::string out;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
            sqlite3_column_text(st, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // The text pointer belongs to the statement, so it has to be copied into `out` before
        // this. Finalizing also ends the read, so a Peer kept for a whole test holds no old
        // snapshot; a null statement is accepted.
        sqlite3_finalize(st);
        return out;
    }
    // Gives back SQLite's result code. Tests that take a lock assert SQLITE_OK on it, because
    // without the lock the writes that follow would succeed and prove nothing.
    int Exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

// One temporary folder per test. The file helpers are static so that lambdas without captures,
// which must convert to plain function pointers, can call them.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X's in place, so this has to be a writable array and not a pointer
        // to a literal. Only the outer folder is made here; the "user" level is left for the store
        // or a helper to create.
        char tmpl[] = "/tmp/galleys_store_XXXXXX";
        dir_ = mkdtemp(tmpl);
        path_ = (dir_ / "user" / "prefs.db").string();
    }
    void TearDown() override {
        // The store lets go of its file before the folder is deleted, and the next test starts
        // without values left by this one.
        PersistentStore::OpenInMemory();
        fs::remove_all(dir_);
    }
    static void WriteFile(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the bytes are in
        // the file by the time the caller opens it.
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
    // A key that was never written reads as "", 0 or 0.0f by the getter used, so only HasKey can
    // tell a missing key from a stored zero.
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

    // Entries come back ordered by key, not in the order written: prefab1 was set first but is
    // listed last. Values are given as text whatever their type.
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
    // An empty string is a real row. GetString could not show the difference after the reopen, so
    // HasKey is asked instead.
    PersistentStore::SetString("resultBattle", "");
    PersistentStore::SetInt("min", INT32_MIN);
    PersistentStore::SetInt("max", INT32_MAX);
    // Floats are compared for exact equality after the reopen. That holds because SQLite keeps a
    // REAL as a double, which can hold any float without loss.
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

// Integer rows in the shapes other tools write them are read where that is
// safe, each odd row with one log line; what cannot be an integer reads as
// absent, also with its log line, so no default ever replaces it unsaid.
TEST_F(StoreTest, IntegersStoredAsTextOrBeyond32BitsAreReadLenientlyWithOneLogLineEach) {
    PersistentStore::Open(path_);
    // The control row, written by the store itself, which must read back without a log line. This
    // open also creates the table that the Peer inserts into.
    PersistentStore::SetInt("plain", 5);
    PersistentStore::Close();
    {
        Peer peer(path_);
        // The value column has no declared type, so SQLite stores each literal as it is given:
        // '1234' stays text and 7.0 stays a real. The rows therefore reach the store in their odd
        // shapes.
        peer.Exec("INSERT INTO prefs VALUES('gold', 'int', '1234'), ('spaced', 'int', ' +42 '), "
                  "('negative', 'int', '-17'), ('whole', 'int', 7.0), ('huge', 'int', 5000000000), "
                  "('tiny', 'int', '-99999999999999999999'), ('half', 'int', 7.5), ('word', 'int', 'many'), "
                  "('mixed', 'int', '12abc'), ('name', 'string', 'Thebes')");
    }
    // Capturing starts before the open and lasts through all the reads below. One line per key
    // thus covers the open, HasKey and GetInt together, not one line per call.
    LogCapture log;
    PersistentStore::Open(path_);
    // Whole numbers outside 32 bits are clamped to the nearer end: 5000000000 reads as 2147483647.
    // A fraction or trailing letters make the row absent instead, so 7.5 is not rounded and
    // "12abc" is not read as 12.
    struct Case {
        const char* key;
        bool present;
        int32_t value;
    } cases[] = {{"gold", true, 1234},        {"spaced", true, 42},   {"negative", true, -17},
                 {"whole", true, 7},          {"huge", true, INT32_MAX}, {"tiny", true, INT32_MIN},
                 {"half", false, 0},          {"word", false, 0},     {"mixed", false, 0},
                 {"plain", true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(PersistentStore::HasKey(c.key), c.present);
        EXPECT_EQ(PersistentStore::GetInt(c.key), c.value);
        EXPECT_EQ(log.Count("key \"" + std::string(c.key) + "\""), std::string(c.key) == "plain" ? 0 : 1);
    }
    EXPECT_EQ(PersistentStore::GetString("name"), "Thebes");
    // Nine of the ten integer rows are odd, including the six that still gave a value; "plain" and
    // the string row add nothing.
    EXPECT_EQ(log.CountLevel(LogLevel::Warning), 9);
    // Written back in the store's own form.
    PersistentStore::SetInt("gold", PersistentStore::GetInt("gold") + 1);
    PersistentStore::Close();
    // The row was the text '1234'. Reading it, adding one and writing it back leaves a true
    // integer, so the odd form is gone from the file.
    EXPECT_EQ(Peer(path_).Row("gold"), "int|integer|1235");
}

// A store whose key index lost a row (found by the store-open fuzz target):
// the index is rebuilt from the rows, every value is kept, and what is written
// afterwards reads back after a reopen.
TEST_F(StoreTest, ADamagedIndexIsRebuiltAndNothingIsLost) {
    fs::create_directories(fs::path(path_).parent_path());
    // The test works on a copy because opening repairs the file in place. The folder must be made
    // first, as nothing has opened the store yet.
    fs::copy_file(GALLEYS_TEST_FIXTURES "/engine/damaged_index.sqlite", path_);
    engine::LogCapture log;
    PersistentStore::Open(path_);
    EXPECT_EQ(log.Count("damaged index"), 1) << log.Joined();
    EXPECT_EQ(PersistentStore::GetString("prefab1"), "goEgyptBoat1");
    EXPECT_EQ(PersistentStore::GetInt("gold"), 5);
    PersistentStore::SetInt("silver", 7);
    PersistentStore::Close();
    PersistentStore::Open(path_);
    EXPECT_EQ(PersistentStore::GetInt("silver"), 7);
    EXPECT_EQ(PersistentStore::GetInt("gold"), 5);
    // The repair must not take the path used for unreadable files, which sets the old file aside
    // and starts empty.
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
    PersistentStore::Close();
}

TEST_F(StoreTest, EveryWriteIsCommittedAtOnceInTheDocumentedSchema) {
    PersistentStore::Open(path_);
    Peer peer(path_);
    // SQLite keeps the text of the CREATE statement, so this compares the wording and spacing as
    // well as the columns. A change to the schema text has to be made here too.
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
        // The explicit length carries the string past its embedded zero byte; built from the bare
        // literal it would end at "database".
        WriteFile(path, std::string("this is no database\0\x01\x02", 23) + std::string(5000, 'x'));
        // A log left beside the broken file must not be taken up by the fresh database that gets
        // the same name; the empty Entries check below covers this.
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
    // The prefs table here is exactly right and holds a good row, yet the file is still refused
    // because of the trigger. The view case works the same way: extra schema objects count, not
    // only the table's columns.
    auto withTrigger = [](const std::string& path) {
        sqlite3* db = nullptr;
        fs::create_directories(fs::path(path).parent_path());
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
                     "INSERT INTO prefs VALUES('gold', 'int', 5);"
                     "CREATE TABLE log(k);"
                     "CREATE TRIGGER spy AFTER UPDATE ON prefs BEGIN INSERT INTO log VALUES(new.key); END",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    auto withView = [](const std::string& path) {
        sqlite3* db = nullptr;
        fs::create_directories(fs::path(path).parent_path());
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
                     "CREATE VIEW rich AS SELECT * FROM prefs WHERE type = 'int'",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    auto foreignDatabase = [](const std::string& path) {
        sqlite3* db = nullptr;
        fs::create_directories(fs::path(path).parent_path());
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE photos(id INTEGER)", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    // The unary plus turns each lambda into the plain function pointer held here, which works only
    // while the lambdas capture nothing.
    struct Case {
        const char* what;
        void (*make)(const std::string&);
    } cases[] = {{"garbage", +garbage},
                 {"wrong schema", +wrongSchema},
                 {"foreign database", +foreignDatabase},
                 {"trigger", +withTrigger},
                 {"view", +withView}};

    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++n;
        PersistentStore::OpenInMemory();
        c.make(path_);
        std::string before = ReadFile(path_);
        // Files set aside by earlier cases stay in the folder, so each case must get the next free
        // number: .corrupt-1 for garbage up to .corrupt-5 for the view.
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
        // The next case builds its own file at this path. With the fresh store still there, its
        // CREATE TABLE prefs would fail and the case would test a healthy file.
        fs::remove(path_);
    }
}

TEST_F(StoreTest, FailedWritesLogOnceKeepValuesAndCatchUp) {
    PersistentStore::Open(path_);
    PersistentStore::SetInt("score", 1);
    Peer peer(path_);
    // In WAL mode this lock stops other writers but not readers, so the store's writes fail while
    // the file itself stays intact.
    ASSERT_EQ(peer.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);  // another program holds the file

    LogCapture log;
    PersistentStore::SetInt("score", 2);
    PersistentStore::SetString("region", "Egypt");
    PersistentStore::DeleteKey("score");
    PersistentStore::SetInt("level", 4);
    // Four changes fail in a row, the deletion among them, but only the first failure is reported.
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 1) << log.Joined();
    // The game goes on with the values it wrote.
    EXPECT_FALSE(PersistentStore::HasKey("score"));
    EXPECT_EQ(PersistentStore::GetString("region"), "Egypt");
    EXPECT_EQ(PersistentStore::GetInt("level"), 4);

    ASSERT_EQ(peer.Exec("ROLLBACK"), SQLITE_OK);
    // The first write that gets through also carries the ones that failed. The file still held
    // score = 1, so its missing row below shows that deletions are caught up as well as values.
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
    // This value was written before the files were removed and not since. Finding it shows that
    // the whole content is written again, not just the key being set.
    EXPECT_EQ(peer.Row("prefab1"), "string|text|goEgyptBoat1");
    EXPECT_EQ(peer.Row("gold"), "int|integer|10");
}

// Runs `body` in a child process as an unprivileged user (root may write any
// file, so a read-only file only means something to another user). The child
// reports failures through its exit code: 0 = every check held, else the
// number of the first check that failed.
int InChildAsUser(const std::function<int()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        // The group is dropped before the user, since a process that has given up root may no
        // longer change its group. Code 100 keeps a failed drop apart from the numbered checks.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
        // _exit skips the exit handlers and buffered output copied from the parent, so the child
        // cannot run or report the test program's ending a second time.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Death by a signal becomes 200 plus its number, for example 211 for signal 11, so a crashed
    // child never looks like the 0 of success.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

TEST(StoreReadOnly, ReadOnlyFileOrFolderIsPlayedFromMemoryAndWrittenOnceWritable) {
    char tmpl[] = "/tmp/galleys_store_ro_XXXXXX";
    std::string base = mkdtemp(tmpl);
    // mkdtemp makes a folder for its owner alone, and the child may be running as another user who
    // has to create files in it.
    chmod(base.c_str(), 0777);
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "read-only folder" : "read-only file");
        int failed = InChildAsUser([&]() -> int {
            engine::Log::SetQuiet(true);
            std::string dir = base + (folder ? "/folder" : "/file");
            std::string path = dir + "/prefs.db";
            PersistentStore::Open(path);
            PersistentStore::SetInt("gold", 70);
            PersistentStore::SetString("prefab1", "goEgyptBoat1");
            PersistentStore::Close();
            // The folder keeps its execute bit, so the database can still be reached, but no file
            // can be created beside it. In the other case the folder stays writable and only the
            // database file is locked.
            chmod((folder ? dir : path).c_str(), folder ? 0555 : 0444);

            LogCapture log;
            PersistentStore::Open(path);
            if (log.Lines().size() != 1 || !log.Contains("cannot be written")) return 1;
            if (!PersistentStore::IsReadOnly() || PersistentStore::Path() != path) return 2;
            if (PersistentStore::GetInt("gold") != 70) return 3;  // the player's progress is there
            if (fs::exists(path + ".corrupt-1")) return 4;           // and never moved aside
            PersistentStore::SetInt("gold", 80);
            PersistentStore::SetInt("silver", 5);
            if (PersistentStore::GetInt("gold") != 80 || log.Lines().size() != 1) return 5;

            chmod((folder ? dir : path).c_str(), folder ? 0755 : 0644);
            // No reopen is needed: this ordinary write finds the file writable again and takes
            // along gold = 80 and silver = 5 from memory. The return to writing is announced by
            // the second log line.
            PersistentStore::SetInt("level", 2);
            if (PersistentStore::IsReadOnly()) return 6;
            if (log.Lines().size() != 2) return 8;
            PersistentStore::Close();
            PersistentStore::Open(path);
            if (PersistentStore::GetInt("gold") != 80 || PersistentStore::GetInt("silver") != 5 ||
                PersistentStore::GetInt("level") != 2 || PersistentStore::GetString("prefab1") != "goEgyptBoat1")
                return 7;
            PersistentStore::Close();
            return 0;
        });
        EXPECT_EQ(failed, 0);
    }
    fs::remove_all(base);
}

TEST_F(StoreTest, BatchIsAllOrNothingAndSeesItsOwnWrites) {
    PersistentStore::Open(path_);
    PersistentStore::SetInt("silver", 100);
    PersistentStore::SetInt("add_silver", 40);
    Peer peer(path_);
    {
        PersistentStore::Batch batch;
        PersistentStore::SetInt("silver", PersistentStore::GetInt("silver") + PersistentStore::GetInt("add_silver"));
        EXPECT_EQ(PersistentStore::GetInt("silver"), 140);  // reads see the batch
        {
            PersistentStore::Batch inner;  // joins the outer one
            PersistentStore::SetInt("add_silver", 0);
        }
        // Checked after the inner batch has ended but before the outer one has. Only the outermost
        // batch commits, so the Peer still sees 40 and 100.
        EXPECT_EQ(peer.Row("add_silver"), "int|integer|40");  // nothing in the file yet
        EXPECT_EQ(peer.Row("silver"), "int|integer|100");
    }
    EXPECT_EQ(peer.Row("silver"), "int|integer|140");
    EXPECT_EQ(peer.Row("add_silver"), "int|integer|0");

    // An exception undoes every write of the batch, deletions included.
    PersistentStore::SetString("gomap", "goMemphis");
    try {
        // The callback overwrites a key, adds one, deletes one and then clears everything, so the
        // rollback has to bring back old values and also drop the new key. Both the store's reads
        // and the file are checked, as either could go stale alone.
        PersistentStore::Transaction([] {
            PersistentStore::SetString("gomap", "goThebes");
            PersistentStore::SetString("cityxml", "thebes");
            PersistentStore::DeleteKey("silver");
            PersistentStore::DeleteAll();
            throw std::runtime_error("broken data file");
        });
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(PersistentStore::GetString("gomap"), "goMemphis");
    EXPECT_FALSE(PersistentStore::HasKey("cityxml"));
    EXPECT_EQ(PersistentStore::GetInt("silver"), 140);
    EXPECT_EQ(peer.Row("gomap"), "string|text|goMemphis");
    EXPECT_EQ(peer.Row("cityxml"), "");
    // A key that a failed batch made is gone again (no DeleteAll in it to hide it).
    try {
        PersistentStore::Transaction([] {
            PersistentStore::SetInt("add_gold", 5);
            throw std::runtime_error("broken data file");
        });
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(PersistentStore::HasKey("add_gold"));
    EXPECT_EQ(peer.Row("add_gold"), "");

    // DeleteAll inside a batch that completes.
    PersistentStore::Transaction([] {
        PersistentStore::DeleteAll();
        PersistentStore::SetInt("prefab_id", 1);
    });
    EXPECT_EQ(peer.One("SELECT count(*) FROM prefs"), "1");
    PersistentStore::Close();
    PersistentStore::Open(path_);
    EXPECT_EQ(PersistentStore::GetInt("prefab_id"), 1);
}

TEST_F(StoreTest, KillAtAnyWritePointOfABatchLeavesAllOrNone) {
    PersistentStore::Open(path_);
    PersistentStore::SetInt("silver", 100);
    PersistentStore::SetInt("add_silver", 40);
    PersistentStore::Close();
    // Moves add_silver into silver as one unit: 100 and 40 become 140 and 0. A half-done credit
    // would lose the 40 or pay it twice.
    auto credit = [] {
        PersistentStore::Batch batch;
        PersistentStore::SetInt("silver", PersistentStore::GetInt("silver") + PersistentStore::GetInt("add_silver"));
        PersistentStore::SetInt("add_silver", 0);
        PersistentStore::SetString("s_win1_name", "");
    };
    // Count the write points of one credit, then kill at each of them.
    PersistentStore::Open(path_);
    // Zero kills at no point, so this credit runs to its end and only the count is taken.
    PersistentStore::KillAtWritePoint(0);
    credit();
    long points = PersistentStore::WritePoints();
    PersistentStore::Close();
    EXPECT_EQ(points, 4);  // three rows and the commit
    std::string pristine = path_ + ".pristine";
    for (long n = 1; n <= points; ++n) {
        SCOPED_TRACE(n);
        PersistentStore::Open(path_);
        // Back to 100 and 40 before each kill; the counting run above left 140 and 0. The store is
        // closed again before the fork because an SQLite connection must not be carried into a
        // child process.
        PersistentStore::SetInt("silver", 100);
        PersistentStore::SetInt("add_silver", 40);
        PersistentStore::Close();
        pid_t pid = fork();
        if (pid == 0) {
            engine::Log::SetQuiet(true);
            PersistentStore::Open(path_);
            PersistentStore::KillAtWritePoint(n);
            credit();
            // Reached only if the kill did not happen. The child then exits normally and the
            // SIGKILL assertion in the parent fails.
            _exit(0);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        Peer peer(path_);
        EXPECT_EQ(peer.One("PRAGMA integrity_check"), "ok");
        // The old values are expected even for n = 4, the commit itself, so that kill point must
        // come before the commit takes effect.
        EXPECT_EQ(peer.Row("silver"), "int|integer|100");
        EXPECT_EQ(peer.Row("add_silver"), "int|integer|40");
    }
}

TEST(LogLines, ValuesAreCutAndControlCharactersEscaped) {
    LogCapture log;
    std::string big(10 * 1024 * 1024, 'x');
    engine::Log::Error("store value " + engine::LogValue(big));
    // The line break inside the message has to come out as a backslash and an n, or one message
    // could pass for two log lines.
    engine::Log::Error("missing data file \"a\n[error] forged line\"");
    engine::Log::Error(std::string(5000, 'y'));
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_LT(log.Lines()[0].text.size(), 300u);
    EXPECT_NE(log.Lines()[0].text.find("bytes)"), std::string::npos);
    EXPECT_EQ(log.Lines()[1].text, "missing data file \"a\\n[error] forged line\"");
    EXPECT_LT(log.Lines()[2].text.size(), engine::Log::kMaxLine + 40);
    // A cut never splits a UTF-8 character.
    std::string cyrillic;
    // Each of these letters takes two bytes in UTF-8, 600 bytes in all, so a cut by byte count
    // could land in the middle of one. The comparison is one longer than kMaxValue because of the
    // opening quote.
    for (int i = 0; i < 300; ++i) cyrillic += "ж";
    std::string shown = engine::LogValue(cyrillic);
    EXPECT_EQ(shown.substr(0, 1 + engine::Log::kMaxValue), "\"" + cyrillic.substr(0, engine::Log::kMaxValue));
    EXPECT_EQ(engine::LogValue("tab\there\x1b"), "\"tab\\there\\x1b\"");
}

}  // namespace

namespace {

TEST_F(StoreTest, ASaveThatCannotBeReadAtAllIsRefusedAndLeftAsItWas) {
    PersistentStore::Open(path_);
    PersistentStore::SetInt("silver", 1234);
    PersistentStore::Close();
    const std::string before = ReadFile(path_);
    {
        // The simulated disk failure lasts only for this block; the checks after it read the real
        // file again.
        testsupport::FullDisk disk;
        disk.SetFull(true);
        disk.SetUnreadable(true);
        LogCapture log;
        PersistentStore::Open(path_);
        EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
        EXPECT_TRUE(log.Contains("cannot be read now")) << log.Joined();
        EXPECT_NE(PersistentStore::Refusal().find("the saved game in"), std::string::npos) << PersistentStore::Refusal();
        EXPECT_EQ(PersistentStore::Path(), "");  // kept in memory, never written over the save
        // If this zero reached the file, the player's 1234 would be lost. It has to stay in memory
        // and vanish with the close.
        PersistentStore::SetInt("silver", 0);
        PersistentStore::Close();
    }
    EXPECT_EQ(ReadFile(path_), before);
    EXPECT_FALSE(fs::exists(path_ + ".corrupt-1"));
    // A later open that can read the file clears the refusal and finds the old progress, so the
    // refused open left no lasting mark.
    PersistentStore::Open(path_);
    EXPECT_EQ(PersistentStore::Refusal(), "");
    EXPECT_EQ(PersistentStore::GetInt("silver"), 1234);
}

}  // namespace

// The written hook is what copies the store out of a browser's memory: it must
// run once the data is in the file, once per single write or whole batch, and
// never for a write that did not reach the file.
TEST_F(StoreTest, WrittenHookRunsAfterEachCommitWithTheDataOnFile) {
    PersistentStore::Open(path_);
    std::vector<std::string> seen;  // what the file held each time the hook ran
    PersistentStore::SetWrittenHook([&] {
        // A separate connection sees only committed data, so what it records proves that the
        // commit came before the hook.
        Peer peer(path_);
        seen.push_back(peer.Row("silver") + "/" + peer.Row("add_silver"));
    });
    PersistentStore::SetInt("silver", 10);
    {
        PersistentStore::Batch batch;
        PersistentStore::SetInt("silver", 25);
        PersistentStore::SetInt("add_silver", 0);
        EXPECT_EQ(seen.size(), 1u);  // nothing yet inside the batch
    }
    Peer holder(path_);
    ASSERT_EQ(holder.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
    {
        LogCapture quiet;
        PersistentStore::SetInt("silver", 99);  // fails: another program holds the file
    }
    ASSERT_EQ(holder.Exec("ROLLBACK"), SQLITE_OK);
    // The hook refers to the local `seen`, while the store outlives this test, so it must be
    // removed before the function returns.
    PersistentStore::SetWrittenHook(nullptr);
    // Four writes were tried but the hook ran twice: once for the single write, where add_silver
    // had no row yet and left nothing after the slash, and once for the batch of two. The failed
    // 99 adds no entry.
    EXPECT_EQ(seen, (std::vector<std::string>{"int|integer|10/", "int|integer|25/int|integer|0"}));
}
