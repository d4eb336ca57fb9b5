#include "engine/store/PersistentStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <csignal>
#include <charconv>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <system_error>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/FloatChars.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Long enough to ride out a checkpoint by another connection, short enough not
// to stall a frame for long when some other program holds the file.
constexpr int kBusyTimeoutMs = 200;

enum class Kind { String, Int, Float };

struct Value {
    Kind kind = Kind::String;
    std::string s;
    int32_t i = 0;
    float f = 0.0f;
};

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::String: return "string";
        case Kind::Int: return "int";
        case Kind::Float: return "float";
    }
    return "string";
}

class Stmt {
public:
    Stmt() = default;
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    ~Stmt() { Reset(); }

    bool Prepare(sqlite3* db, const char* sql) {
        Reset();
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) == SQLITE_OK;
    }
    void Reset() {
        if (stmt_) sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

struct State {
    std::string path;  // "" while in memory
    sqlite3* db = nullptr;
    std::map<std::string, Value> values;  // mirror of the table
    Stmt upsert, remove, removeAll;
    // A write did not reach the file: the file lags behind `values` until a
    // later write brings it up to date.
    bool failing = false;
    // The file was read but cannot be written: no connection is kept, and each
    // write checks whether it has become writable.
    bool readOnly = false;
    // The open batch: its depth, what its keys held before it (nothing = absent),
    // and the keys it changed (all of them after a DeleteAll).
    int batchDepth = 0;
    std::map<std::string, std::optional<Value>> undo;
    std::vector<std::string> dirty;  // in the order first written, as the file keeps rows
    bool dirtyAll = false;
    // The lock beside the store that keeps a second copy of the game away:
    // an flock, which the system drops when the process ends, killed or not.
    // A forked child (a test's) shares its parent's lock and keeps it so.
    int lockFd = -1;
    std::string lockPath;
    pid_t lockPid = 0;
    std::string refusal;  // why the store's save cannot be played now

    // A reset of the engine context ends the store here: every write is
    // already committed, so closing the connection loses nothing.
    ~State();
};

State& St() { return Context::Get().State<State>(); }

// Fault injection (kill test). Kept: the count runs across the games of one process.
struct WriteCount {
    long killAt = 0;
    long writePoints = 0;
};
WriteCount& Wc() { return Context::Get().Kept<WriteCount>(); }

// Kept: the platform installs it once, for the process.
struct WrittenHook {
    std::function<void()> hook;
};
WrittenHook& Written() { return Context::Get().Kept<WrittenHook>(); }

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* msg = sqlite3_errmsg(db);
        if (msg && text != msg) text += ": " + std::string(msg);
    }
    return text;
}

void CloseDb(State& s) {
    s.upsert.Reset();
    s.remove.Reset();
    s.removeAll.Reset();
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
}

void ReleaseLock(State& s, bool inheritedToo) {
    if (s.lockFd < 0) return;
    const bool own = s.lockPid == getpid();
    if (!own && !inheritedToo) return;
    if (own) ::close(s.lockFd);  // closing the parent's copy would not release it anyway
    s.lockFd = -1;
    s.lockPath.clear();
}

State::~State() {
    CloseDb(*this);
    ReleaseLock(*this, true);
}

// Takes the lock for the store at `path`; false when another process holds it.
// A folder where no lock file can be made (read-only) keeps no lock: no copy
// can write the store there either.
bool Lock(State& s, const std::string& path) {
    const std::string lockPath = path + ".lock";
    if (s.lockFd >= 0 && s.lockPath == lockPath) return true;  // ours already, or our parent's
    ReleaseLock(s, true);
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return true;
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return false;
    }
    if (rc != 0) {  // a file system without locks: play on, unguarded
        ::close(fd);
        return true;
    }
    s.lockFd = fd;
    s.lockPath = lockPath;
    s.lockPid = getpid();
    return true;
}

// Called before every statement that changes the file.
void WritePoint() {
    WriteCount& w = Wc();
    ++w.writePoints;
    if (w.killAt > 0 && w.writePoints == w.killAt) raise(SIGKILL);
}

// Runs one statement that returns no rows we need.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a statement that changes the file.
int ExecWrite(sqlite3* db, const char* sql) {
    WritePoint();
    return Exec(db, sql);
}

bool BindValue(sqlite3_stmt* st, int index, const Value& v) {
    switch (v.kind) {
        case Kind::String:
            return sqlite3_bind_text(st, index, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT) ==
                   SQLITE_OK;
        case Kind::Int: return sqlite3_bind_int64(st, index, v.i) == SQLITE_OK;
        case Kind::Float: return sqlite3_bind_double(st, index, static_cast<double>(v.f)) == SQLITE_OK;
    }
    return false;
}

bool StepUpsert(State& s, const std::string& key, const Value& v, std::string& why) {
    sqlite3_stmt* st = s.upsert.get();
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    bool bound = sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
                 sqlite3_bind_text(st, 2, KindName(v.kind), -1, SQLITE_STATIC) == SQLITE_OK && BindValue(st, 3, v);
    if (bound) WritePoint();
    int rc = bound ? sqlite3_step(st) : SQLITE_MISUSE;
    sqlite3_reset(st);
    if (rc == SQLITE_DONE) return true;
    why = ErrorText(s.db, rc);
    return false;
}

bool StepRemove(State& s, const std::string& key, std::string& why) {
    sqlite3_stmt* st = s.remove.get();
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    WritePoint();
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc == SQLITE_DONE) return true;
    why = ErrorText(s.db, rc);
    return false;
}

bool StepRemoveAll(State& s, std::string& why) {
    sqlite3_stmt* st = s.removeAll.get();
    sqlite3_reset(st);
    WritePoint();
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc == SQLITE_DONE) return true;
    why = ErrorText(s.db, rc);
    return false;
}

// Runs `steps` in one transaction: all of it reaches the file or none.
bool InTransaction(State& s, std::string& why, const std::function<bool()>& steps) {
    int rc = Exec(s.db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        why = ErrorText(s.db, rc);
        return false;
    }
    if (steps()) {
        rc = ExecWrite(s.db, "COMMIT");
        if (rc == SQLITE_OK) return true;
        why = ErrorText(s.db, rc);
    }
    Exec(s.db, "ROLLBACK");
    return false;
}

// Rewrites the whole table from the mirror in one transaction.
bool Resync(State& s, std::string& why) {
    return InTransaction(s, why, [&] {
        bool ok = StepRemoveAll(s, why);
        for (auto it = s.values.begin(); ok && it != s.values.end(); ++it)
            ok = StepUpsert(s, it->first, it->second, why);
        return ok;
    });
}

// Writes the keys a batch changed, as the mirror now holds them.
bool WriteBatch(State& s, const std::vector<std::string>& keys, bool all, std::string& why) {
    if (all) return Resync(s, why);
    return InTransaction(s, why, [&] {
        for (const std::string& key : keys) {
            auto it = s.values.find(key);
            bool ok = it == s.values.end() ? StepRemove(s, key, why) : StepUpsert(s, key, it->second, why);
            if (!ok) return false;
        }
        return true;
    });
}

// An integer row in another shape than SQLite's own integers: decimal text
// ("1234", as other tools write it) or a whole real. Nothing for anything else.
std::optional<int64_t> LenientInteger(sqlite3_stmt* st, int column) {
    if (column == SQLITE_FLOAT) {
        double d = sqlite3_column_double(st, 2);
        if (d != d || d < -9.2e18 || d > 9.2e18 || d != static_cast<double>(static_cast<int64_t>(d)))
            return std::nullopt;
        return static_cast<int64_t>(d);
    }
    if (column != SQLITE_TEXT) return std::nullopt;
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
    const char* end = p + sqlite3_column_bytes(st, 2);
    while (p < end && (*p == ' ' || *p == '\t')) ++p;
    while (end > p && (end[-1] == ' ' || end[-1] == '\t')) --end;
    if (p < end && *p == '+') ++p;
    int64_t n = 0;
    auto [last, ec] = std::from_chars(p, end, n);
    if (p == end || last != end) return std::nullopt;
    if (ec == std::errc::result_out_of_range)
        return *p == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    if (ec != std::errc()) return std::nullopt;
    return n;
}

// One row as the mirror keeps it. `note` says what was made of a row in an
// unexpected shape (one log line each, by the caller); a row that cannot be
// read at all is nothing, and reads as absent.
std::optional<Value> DecodeRow(sqlite3_stmt* st, std::string& note) {
    const char* type = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
    if (!type) return std::nullopt;
    std::string t = type;
    int column = sqlite3_column_type(st, 2);
    Value v;
    if (t == "string" && (column == SQLITE_TEXT || column == SQLITE_BLOB)) {
        const void* bytes = column == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, 2))
                                                  : sqlite3_column_blob(st, 2);
        v.kind = Kind::String;
        v.s.assign(static_cast<const char*>(bytes), static_cast<size_t>(sqlite3_column_bytes(st, 2)));
        return v;
    }
    if (t == "int") {
        std::optional<int64_t> n;
        if (column == SQLITE_INTEGER) {
            n = sqlite3_column_int64(st, 2);
        } else if ((n = LenientInteger(st, column))) {
            note = "an integer stored as " + std::string(column == SQLITE_TEXT ? "text" : "a real number") +
                   "; read as " + std::to_string(*n);
        }
        if (!n) {
            const unsigned char* text = sqlite3_column_text(st, 2);
            note = "not an integer (" + LogValue(text ? reinterpret_cast<const char*>(text) : "") +
                   "); it reads as absent";
            return std::nullopt;
        }
        // Beyond 32 bits: the nearest value an int key can hold.
        constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
        if (*n < lo || *n > hi) {
            int64_t clamped = *n < lo ? lo : hi;
            note = "outside 32 bits (" + std::to_string(*n) + "); read as " + std::to_string(clamped);
            n = clamped;
        }
        v.kind = Kind::Int;
        v.i = static_cast<int32_t>(*n);
        return v;
    }
    if (t == "float" && (column == SQLITE_FLOAT || column == SQLITE_INTEGER)) {
        v.kind = Kind::Float;
        v.f = static_cast<float>(sqlite3_column_double(st, 2));
        return v;
    }
    // A row someone edited into another shape reads as absent.
    note = "type " + LogValue(t) + " with a value of another kind; it reads as absent";
    return std::nullopt;
}

// Busy: another program holds the file. Corrupt: SQLite says it is not a
// database or is damaged, or it is not a store of ours; only this is moved
// aside. Unwritable: readable perhaps, but it cannot be written here.
// Unreadable: any other failure (I/O, memory); the file is left alone.
enum class OpenResult { Ok, Busy, Corrupt, Unwritable, Unreadable };

OpenResult Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return OpenResult::Busy;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return OpenResult::Corrupt;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH: return OpenResult::Unwritable;
        default: return OpenResult::Unreadable;
    }
}

// ExclusiveRead: a read that needs no space on the disk, for a full one: the
// file is opened as for writing but only read, and in exclusive locking mode
// SQLite keeps its WAL index in memory instead of a -shm file it cannot grow.
enum class OpenMode { ReadWrite, ExclusiveRead, ReadOnly, Immutable };

// A file: URI for the read-only modes (the path's own '?', '#' and '%' escaped).
std::string FileUri(const std::string& path, OpenMode mode) {
    std::string uri = "file:";
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : path) {
        if (c == '?' || c == '#' || c == '%' || c < 0x20) {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        } else {
            uri += static_cast<char>(c);
        }
    }
    return uri + (mode == OpenMode::Immutable ? "?immutable=1" : "?mode=ro");
}

// True when the table has exactly the columns the store writes.
bool SchemaMatches(sqlite3* db) {
    Stmt info;
    if (!info.Prepare(db, "PRAGMA table_info(prefs)")) return false;
    struct Col {
        const char* name;
        const char* type;
        bool notNull;
        int pk;
    };
    const Col expected[] = {{"key", "TEXT", false, 1}, {"type", "TEXT", true, 0}, {"value", "", true, 0}};
    int n = 0;
    while (sqlite3_step(info.get()) == SQLITE_ROW) {
        if (n >= 3) return false;
        const Col& c = expected[n++];
        auto text = [&](int i) {
            const unsigned char* p = sqlite3_column_text(info.get(), i);
            return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
        };
        if (sqlite3_stricmp(text(1).c_str(), c.name) != 0 || sqlite3_stricmp(text(2).c_str(), c.type) != 0)
            return false;
        if (c.notNull && sqlite3_column_int(info.get(), 3) == 0) return false;
        if (sqlite3_column_int(info.get(), 5) != c.pk) return false;
    }
    return n == 3;
}

// Opens the file at s.path, checks it is a readable store (creating the table
// in an empty database when writable) and, when `values` is given, reads every
// row into it. Read-write opens keep the connection in s.db; read-only ones close it.
OpenResult TryOpen(State& s, std::string& why, std::map<std::string, Value>* values, OpenMode mode) {
    sqlite3* db = nullptr;
    bool writable = mode == OpenMode::ReadWrite;
    int rc = writable ? sqlite3_open_v2(s.path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
             : mode == OpenMode::ExclusiveRead
                 ? sqlite3_open_v2(s.path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr)
                 : sqlite3_open_v2(FileUri(s.path, mode).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                   nullptr);
    auto fail = [&](int code, const std::string& text) {
        why = text;
        if (db) sqlite3_close_v2(db);
        return Classify(code);
    };
    auto failLast = [&] {
        int code = sqlite3_extended_errcode(db);
        return fail(code, ErrorText(db, code));
    };
    auto notStore = [&](const std::string& text) {
        why = text;
        if (db) sqlite3_close_v2(db);
        return OpenResult::Corrupt;
    };
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // The file is outside input: its schema may not call functions or run code.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (writable && sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");
    if (mode == OpenMode::ExclusiveRead &&
        ((rc = Exec(db, "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK || (rc = Exec(db, "PRAGMA query_only=1")) != SQLITE_OK))
        return fail(rc, ErrorText(db, rc));

    // Only reads until the file is known to be a store, so a file that is
    // moved aside keeps the bytes it had.
    // The full check, which also holds each index to its table: a write through
    // a damaged index may land where later reads do not look.
    auto integrity = [&](std::string& v) {
        Stmt check;
        if (!check.Prepare(db, "PRAGMA integrity_check(1)")) return false;
        if (sqlite3_step(check.get()) != SQLITE_ROW) return false;
        const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
        v = verdict ? reinterpret_cast<const char*>(verdict) : "";
        return true;
    };
    {
        std::string v;
        if (!integrity(v)) return failLast();
        // A damaged index over intact rows is rebuilt from the rows: nothing of
        // the player's is lost.
        if (v != "ok" && writable && v.find("index") != std::string::npos &&
            sqlite3_exec(db, "REINDEX", nullptr, nullptr, nullptr) == SQLITE_OK && integrity(v) && v == "ok")
            Log::Warning("store " + LogValue(s.path) + " had a damaged index; rebuilt it from its rows");
        if (v != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + v);
    }
    bool hasPrefs = false;
    {
        Stmt objects;
        if (!objects.Prepare(db, "SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'"))
            return failLast();
        bool hasOthers = false, hasCode = false;
        while ((rc = sqlite3_step(objects.get())) == SQLITE_ROW) {
            auto text = [&](int i) {
                const unsigned char* p = sqlite3_column_text(objects.get(), i);
                return p ? std::string(reinterpret_cast<const char*>(p)) : std::string();
            };
            std::string type = text(0), name = text(1);
            if (type == "trigger" || type == "view") hasCode = true;
            else if (type == "table") (name == "prefs" ? hasPrefs : hasOthers) = true;
        }
        if (rc != SQLITE_DONE) return fail(rc, ErrorText(db, rc));
        // A trigger would run on every write the game makes.
        if (hasCode) return notStore("not a store (it has triggers or views)");
        if (hasPrefs && !SchemaMatches(db)) return notStore("table prefs has another layout");
        if (!hasPrefs && hasOthers) return notStore("not a store (other tables, no prefs)");
    }
    if (writable) {
        // WAL: a write is one append to the log, and a crash mid-write leaves the
        // last committed state. NORMAL sync keeps every commit across an app kill.
        if ((rc = Exec(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc, ErrorText(db, rc));
        if ((rc = Exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc, ErrorText(db, rc));
        if (!hasPrefs) {
            rc = Exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)");
            if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));
        }
    }
    if (values && hasPrefs) {
        std::map<std::string, Value> rows;
        Stmt select;
        if (!select.Prepare(db, "SELECT key, type, value FROM prefs")) return failLast();
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(select.get(), 0);
            if (!key) continue;
            std::string name(reinterpret_cast<const char*>(key), static_cast<size_t>(sqlite3_column_bytes(select.get(), 0)));
            std::string note;
            std::optional<Value> v = DecodeRow(select.get(), note);
            if (!note.empty()) Log::Warning("store " + LogValue(s.path) + ": key " + LogValue(name) + " is " + note);
            if (v) rows[name] = *v;
        }
        if (rc != SQLITE_DONE) return fail(rc, ErrorText(db, rc));
        *values = std::move(rows);
    } else if (values) {
        values->clear();
    }
    if (!writable) {
        sqlite3_close_v2(db);
        return OpenResult::Ok;
    }

    s.db = db;
    if (!s.upsert.Prepare(db, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value") ||
        !s.remove.Prepare(db, "DELETE FROM prefs WHERE key = ?1") ||
        !s.removeAll.Prepare(db, "DELETE FROM prefs")) {
        why = ErrorText(db, sqlite3_errcode(db));
        CloseDb(s);
        return OpenResult::Unreadable;
    }
    return OpenResult::Ok;
}

// Reads a store that cannot be written: plainly read-only first, then as an
// immutable file (a WAL store in a read-only folder cannot make its -shm file).
OpenResult ReadOnlyOpen(State& s, std::string& why, std::map<std::string, Value>& values) {
    OpenResult r = TryOpen(s, why, &values, OpenMode::ReadOnly);
    if (r == OpenResult::Ok || r == OpenResult::Corrupt) return r;
    std::string immutableWhy;
    OpenResult again = TryOpen(s, immutableWhy, &values, OpenMode::Immutable);
    if (again == OpenResult::Ok || again == OpenResult::Corrupt) why = immutableWhy;
    return again == OpenResult::Ok || again == OpenResult::Corrupt ? again : r;
}

// Whether writing the file could work now (no use trying SQLite otherwise).
// Reading a WAL store made its -wal and -shm files with the store's read-only
// mode; once the store itself is writable again they follow it.
bool LooksWritable(const std::string& path) {
    fs::path p(path);
    std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
    std::error_code ec;
    if (access(folder.c_str(), W_OK) != 0) return false;
    if (!fs::exists(p, ec)) return true;
    if (access(path.c_str(), W_OK) != 0) return false;
    for (const char* suffix : {"-wal", "-shm"}) {
        std::string companion = path + suffix;
        if (!fs::exists(companion, ec) || access(companion.c_str(), W_OK) == 0) continue;
        fs::permissions(companion, fs::perms::owner_write, fs::perm_options::add, ec);
        if (access(companion.c_str(), W_OK) != 0) return false;
    }
    return true;
}

// Moves the unreadable file (and its WAL companions, which belong to it and
// must not be replayed into the fresh store) to path + ".corrupt-<N>".
std::string MoveAside(const std::string& path, std::string& why) {
    std::error_code ec;
    std::string aside;
    for (int n = 1;; ++n) {
        aside = path + ".corrupt-" + std::to_string(n);
        if (!fs::exists(aside, ec) && !fs::exists(aside + "-wal", ec)) break;
    }
    fs::rename(path, aside, ec);
    if (ec) {
        why = ec.message();
        return "";
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!fs::exists(path + suffix, ec)) continue;
        fs::rename(path + suffix, aside + suffix, ec);
        if (ec) fs::remove(path + suffix, ec);
    }
    return aside;
}

bool FileHasMoved(State& s) {
    int moved = 0;
    if (sqlite3_file_control(s.db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
    return moved != 0;
}

// Starts the file anew at s.path from the mirror (the old one was removed).
bool Recreate(State& s, std::string& why) {
    CloseDb(s);
    std::error_code ec;
    fs::path p(s.path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    if (TryOpen(s, why, nullptr, OpenMode::ReadWrite) != OpenResult::Ok) return false;
    if (Resync(s, why)) return true;
    CloseDb(s);
    return false;
}

// Tries the read-only store's file again; once it can be written it gets
// every value of the mirror at once.
void RetryReadOnly(State& s) {
    if (!LooksWritable(s.path)) return;  // said once when the store was opened
    std::string why;
    if (TryOpen(s, why, nullptr, OpenMode::ReadWrite) == OpenResult::Ok && Resync(s, why)) {
        s.readOnly = false;
        s.failing = false;
        Log::Info("store " + LogValue(s.path) + " can be written again; every value is saved");
        return;
    }
    CloseDb(s);
}

// Brings a change already made to the mirror into the file. A failure costs
// one log line; the value stays in the mirror and the next write retries the
// whole table, so nothing written in this run is lost once the file works.
void Persist(const std::string& what, const std::function<bool(State&, std::string&)>& write) {
    State& s = St();
    if (s.path.empty()) return;
    if (s.readOnly) return RetryReadOnly(s);
    std::string why;
    bool ok;
    if (!s.db) ok = Recreate(s, why);
    else if (s.failing) ok = Resync(s, why);
    else ok = write(s, why);
    if (ok && FileHasMoved(s)) {
        ok = Recreate(s, why);
        if (ok) Log::Warning("store " + LogValue(s.path) + " was removed while the game ran; wrote it anew");
        else why = "the file was removed and could not be written anew: " + why;
    }
    if (!ok) {
        if (!s.failing)
            Log::Error("store " + LogValue(s.path) + ": " + what + " failed (" + why +
                       "); the game keeps the values and retries with the next write");
        s.failing = true;
        return;
    }
    if (s.failing) {
        s.failing = false;
        Log::Info("store " + LogValue(s.path) + ": writes succeed again, every value is saved");
    }
    if (Written().hook) Written().hook();
}

// Inside a batch a change is remembered (what the key held before, and that
// it changed) and reaches the file when the batch ends.
bool Deferred(State& s, const std::string& key) {
    if (s.batchDepth == 0) return false;
    if (!s.undo.count(key)) {
        auto it = s.values.find(key);
        s.undo[key] = it == s.values.end() ? std::nullopt : std::optional<Value>(it->second);
        s.dirty.push_back(key);
    }
    return true;
}

void Set(const std::string& key, Value v) {
    State& s = St();
    bool deferred = Deferred(s, key);
    s.values[key] = std::move(v);
    if (deferred) return;
    Persist("writing " + LogValue(key),
            [&](State& st, std::string& why) { return StepUpsert(st, key, st.values[key], why); });
}

void EndBatch(State& s, bool commit) {
    auto undo = std::move(s.undo);
    auto dirty = std::move(s.dirty);
    bool all = s.dirtyAll;
    s.undo.clear();
    s.dirty.clear();
    s.dirtyAll = false;
    if (!commit) {
        for (auto& [key, before] : undo) {
            if (before) s.values[key] = std::move(*before);
            else s.values.erase(key);
        }
        return;
    }
    if (dirty.empty() && !all) return;
    Persist("writing " + std::to_string(dirty.size()) + " keys together",
            [&](State& st, std::string& why) { return WriteBatch(st, dirty, all, why); });
}

const Value* Find(const std::string& key, Kind kind) {
    State& s = St();
    auto it = s.values.find(key);
    if (it == s.values.end() || it->second.kind != kind) return nullptr;
    return &it->second;
}

std::string FloatText(float f) {
    char buf[64];
    auto [end, ec] = FloatToChars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace

void PersistentStore::Open(const std::string& path) {
    Close();
    if (path.empty()) return;
    State& s = St();
    std::error_code ec;
    fs::path p(path);
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    bool existed = fs::exists(p, ec);
    const std::string name = LogValue(path);
    if (existed && !fs::is_regular_file(p, ec)) {
        Log::Error("store " + name + " is not a file; the store is kept in memory for this run");
        return;
    }
    if (!Lock(s, path)) {
        s.refusal = "the store " + name + " is in use by another copy of the game";
        Log::Error(s.refusal + "; this one does not start on it");
        return;
    }
    s.path = path;
    std::string why;
    std::map<std::string, Value> values;
    OpenResult result = TryOpen(s, why, &values, OpenMode::ReadWrite);
    if (result == OpenResult::Ok) {
        s.values = std::move(values);
        return;
    }
    if (existed && (result == OpenResult::Unreadable || result == OpenResult::Busy)) {
        // A full disk, an I/O error, another program in the file: nothing is
        // wrong with the save, so it is played from what it holds and written
        // again, whole, once writes succeed. It is never shown as a new game.
        std::string readWhy;
        OpenResult read = TryOpen(s, readWhy, &values, OpenMode::ExclusiveRead);
        if (read != OpenResult::Ok && read != OpenResult::Corrupt) read = ReadOnlyOpen(s, readWhy, values);
        if (read == OpenResult::Ok) {
            s.values = std::move(values);
            s.readOnly = true;
            Log::Error("store " + name + " cannot be written now (" + why +
                       "); playing from its contents, and it is written again, whole, once it can be");
            return;
        }
        if (read != OpenResult::Corrupt) {
            s.refusal = "the saved game in " + name + " cannot be read now (" + why + "; " + readWhy + ")";
            Log::Error(s.refusal + "; nothing was changed");
            s.path.clear();
            return;
        }
        why = readWhy;
        result = read;
    }
    if (result == OpenResult::Unwritable) {
        // A readable store is never corrupt: play from what it holds.
        std::string readWhy;
        result = existed ? ReadOnlyOpen(s, readWhy, values) : OpenResult::Ok;
        if (result == OpenResult::Ok) {
            s.values = std::move(values);
            s.readOnly = true;
            Log::Error("store " + name + " cannot be written (" + why +
                       "); playing from memory, and it is written again once it can be");
            return;
        }
        if (result != OpenResult::Corrupt) {
            Log::Error("store " + name + " could not be opened (" + why + "; " + readWhy +
                       "); the store is kept in memory for this run");
            s.path.clear();
            return;
        }
        why = readWhy;
    }
    if (result != OpenResult::Corrupt || !existed) {
        // In use by another program, or a failure that says nothing about the
        // file's contents: leave it alone and play from memory.
        Log::Error("store " + name + " could not be opened (" + why + "); the store is kept in memory for this run");
        s.path.clear();
        return;
    }
    std::string moveWhy;
    std::string aside = MoveAside(path, moveWhy);
    if (aside.empty()) {
        Log::Error("store " + name + " could not be read (" + why + ") nor moved aside (" + moveWhy +
                   "); the store is kept in memory for this run");
        s.path.clear();
        return;
    }
    std::string freshWhy;
    if (TryOpen(s, freshWhy, &values, OpenMode::ReadWrite) == OpenResult::Ok) {
        s.values = std::move(values);
        Log::Error("store " + name + " could not be read (" + why + "); moved it aside to " + LogValue(aside) +
                   " and started a fresh store");
        return;
    }
    Log::Error("store " + name + " could not be read (" + why + "); moved it aside to " + LogValue(aside) +
               ", but a fresh store could not be created (" + freshWhy +
               "); the store is kept in memory for this run");
    s.path.clear();
}

void PersistentStore::OpenInMemory() { Close(); }

void PersistentStore::Close() {
    State& s = St();
    CloseDb(s);
    s.path.clear();
    s.values.clear();
    s.failing = false;
    s.readOnly = false;
    s.refusal.clear();
    ReleaseLock(s, false);
    s.batchDepth = 0;
    s.undo.clear();
    s.dirty.clear();
    s.dirtyAll = false;
}

std::string PersistentStore::GetString(const std::string& key) {
    const Value* v = Find(key, Kind::String);
    return v ? v->s : std::string();
}

int32_t PersistentStore::GetInt(const std::string& key) {
    const Value* v = Find(key, Kind::Int);
    return v ? v->i : 0;
}

float PersistentStore::GetFloat(const std::string& key) {
    const Value* v = Find(key, Kind::Float);
    return v ? v->f : 0.0f;
}

void PersistentStore::SetString(const std::string& key, const std::string& value) {
    Value v;
    v.kind = Kind::String;
    v.s = value;
    Set(key, std::move(v));
}

void PersistentStore::SetInt(const std::string& key, int32_t value) {
    Value v;
    v.kind = Kind::Int;
    v.i = value;
    Set(key, std::move(v));
}

void PersistentStore::SetFloat(const std::string& key, float value) {
    Value v;
    v.kind = Kind::Float;
    v.f = value;
    Set(key, std::move(v));
}

bool PersistentStore::HasKey(const std::string& key) { return St().values.count(key) > 0; }

void PersistentStore::DeleteKey(const std::string& key) {
    State& s = St();
    if (!s.values.count(key) && !s.failing && !s.readOnly) return;
    bool deferred = Deferred(s, key);
    s.values.erase(key);
    if (deferred) return;
    Persist("deleting " + LogValue(key), [&](State& st, std::string& why) { return StepRemove(st, key, why); });
}

void PersistentStore::DeleteAll() {
    State& s = St();
    if (s.batchDepth > 0) {
        for (const auto& [key, v] : s.values) Deferred(s, key);
        s.values.clear();
        s.dirtyAll = true;
        return;
    }
    s.values.clear();
    Persist("deleting all keys", [](State& st, std::string& why) { return StepRemoveAll(st, why); });
}

PersistentStore::Batch::Batch() : uncaught_(std::uncaught_exceptions()) { ++St().batchDepth; }

PersistentStore::Batch::~Batch() {
    State& s = St();
    if (s.batchDepth == 0) return;  // the store was closed inside the batch
    if (--s.batchDepth > 0) return;
    EndBatch(s, std::uncaught_exceptions() <= uncaught_);
}

void PersistentStore::Transaction(const std::function<void()>& writes) {
    Batch batch;
    writes();
}

void PersistentStore::Save() {
    State& s = St();
    if (s.path.empty() || s.batchDepth > 0) return;
    if (s.failing || !s.db) Persist("saving", [](State&, std::string&) { return true; });
    // A checkpoint blocked by a reader is harmless: the WAL already holds it all.
    if (s.db) sqlite3_wal_checkpoint_v2(s.db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

std::vector<PersistentStore::Entry> PersistentStore::Entries() {
    std::vector<Entry> out;
    for (const auto& [key, v] : St().values) {
        std::string text;
        switch (v.kind) {
            case Kind::String: text = v.s; break;
            case Kind::Int: text = std::to_string(v.i); break;
            case Kind::Float: text = FloatText(v.f); break;
        }
        out.push_back({key, KindName(v.kind), std::move(text)});
    }
    return out;
}

std::string PersistentStore::Path() { return St().path; }

void PersistentStore::SetWrittenHook(std::function<void()> hook) { Written().hook = std::move(hook); }

bool PersistentStore::IsReadOnly() { return St().readOnly; }

std::string PersistentStore::Refusal() { return St().refusal; }

void PersistentStore::KillAtWritePoint(long n) {
    Wc().killAt = n;
    Wc().writePoints = 0;
}

long PersistentStore::WritePoints() { return Wc().writePoints; }

}  // namespace engine
