#include "engine/store/PersistentStore.h"

#include <sqlite3.h>

#include <charconv>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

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
};

State& St() {
    static State state;
    return state;
}

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* msg = sqlite3_errmsg(db);
        if (msg && text != msg) text += ": " + std::string(msg);
    }
    return text;
}

bool IsBusy(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

void CloseDb(State& s) {
    s.upsert.Reset();
    s.remove.Reset();
    s.removeAll.Reset();
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
}

// Runs one statement that returns no rows we need.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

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
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc == SQLITE_DONE) return true;
    why = ErrorText(s.db, rc);
    return false;
}

bool StepRemoveAll(State& s, std::string& why) {
    sqlite3_stmt* st = s.removeAll.get();
    sqlite3_reset(st);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc == SQLITE_DONE) return true;
    why = ErrorText(s.db, rc);
    return false;
}

// Rewrites the whole table from the mirror in one transaction.
bool Resync(State& s, std::string& why) {
    int rc = Exec(s.db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) {
        why = ErrorText(s.db, rc);
        return false;
    }
    bool ok = StepRemoveAll(s, why);
    for (auto it = s.values.begin(); ok && it != s.values.end(); ++it) ok = StepUpsert(s, it->first, it->second, why);
    if (ok) {
        rc = Exec(s.db, "COMMIT");
        if (rc == SQLITE_OK) return true;
        why = ErrorText(s.db, rc);
    }
    Exec(s.db, "ROLLBACK");
    return false;
}

std::optional<Value> DecodeRow(sqlite3_stmt* st) {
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
    if (t == "int" && column == SQLITE_INTEGER) {
        sqlite3_int64 n = sqlite3_column_int64(st, 2);
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) return std::nullopt;
        v.kind = Kind::Int;
        v.i = static_cast<int32_t>(n);
        return v;
    }
    if (t == "float" && (column == SQLITE_FLOAT || column == SQLITE_INTEGER)) {
        v.kind = Kind::Float;
        v.f = static_cast<float>(sqlite3_column_double(st, 2));
        return v;
    }
    // A row someone edited into another shape reads as absent.
    return std::nullopt;
}

enum class OpenResult { Ok, Busy, Bad };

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
// in an empty database) and, when loadMirror, reads every row into s.values.
OpenResult TryOpen(State& s, std::string& why, bool loadMirror) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(s.path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int code, const std::string& text) {
        why = text;
        if (db) sqlite3_close_v2(db);
        return IsBusy(code) ? OpenResult::Busy : OpenResult::Bad;
    };
    auto failLast = [&] {
        int code = sqlite3_errcode(db);
        return fail(code, ErrorText(db, code));
    };
    if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(SQLITE_READONLY, "the file is read-only");

    // Only reads until the file is known to be a store, so a file that is
    // moved aside keeps the bytes it had.
    {
        Stmt check;
        if (!check.Prepare(db, "PRAGMA quick_check")) return failLast();
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc, ErrorText(db, rc));
        const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
        std::string v = verdict ? reinterpret_cast<const char*>(verdict) : "";
        if (v != "ok") return fail(SQLITE_CORRUPT, "integrity check: " + v);
    }
    {
        Stmt tables;
        if (!tables.Prepare(db,
                            "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'"))
            return failLast();
        bool hasPrefs = false, hasOthers = false;
        while ((rc = sqlite3_step(tables.get())) == SQLITE_ROW) {
            std::string name = reinterpret_cast<const char*>(sqlite3_column_text(tables.get(), 0));
            (name == "prefs" ? hasPrefs : hasOthers) = true;
        }
        if (rc != SQLITE_DONE) return fail(rc, ErrorText(db, rc));
        if (hasPrefs && !SchemaMatches(db)) return fail(SQLITE_CORRUPT, "table prefs has another layout");
        if (!hasPrefs && hasOthers) return fail(SQLITE_CORRUPT, "not a store (other tables, no prefs)");
        // WAL: a write is one append to the log, and a crash mid-write leaves the
        // last committed state. NORMAL sync keeps every commit across an app kill.
        if ((rc = Exec(db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc, ErrorText(db, rc));
        if ((rc = Exec(db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc, ErrorText(db, rc));
        if (!hasPrefs) {
            rc = Exec(db, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)");
            if (rc != SQLITE_OK) return fail(rc, ErrorText(db, rc));
        }
    }
    std::map<std::string, Value> values;
    if (loadMirror) {
        Stmt rows;
        if (!rows.Prepare(db, "SELECT key, type, value FROM prefs")) return failLast();
        while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(rows.get(), 0);
            if (!key) continue;
            if (auto v = DecodeRow(rows.get()))
                values[std::string(reinterpret_cast<const char*>(key),
                                   static_cast<size_t>(sqlite3_column_bytes(rows.get(), 0)))] = *v;
        }
        if (rc != SQLITE_DONE) return fail(rc, ErrorText(db, rc));
    }

    s.db = db;
    if (!s.upsert.Prepare(db, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                              "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value") ||
        !s.remove.Prepare(db, "DELETE FROM prefs WHERE key = ?1") ||
        !s.removeAll.Prepare(db, "DELETE FROM prefs")) {
        why = ErrorText(db, sqlite3_errcode(db));
        CloseDb(s);
        return OpenResult::Bad;
    }
    if (loadMirror) s.values = std::move(values);
    return OpenResult::Ok;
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
    if (TryOpen(s, why, /*loadMirror=*/false) != OpenResult::Ok) return false;
    if (Resync(s, why)) return true;
    CloseDb(s);
    return false;
}

// Brings a change already made to the mirror into the file. A failure costs
// one log line; the value stays in the mirror and the next write retries the
// whole table, so nothing written in this run is lost once the file works.
void Persist(const std::string& what, const std::function<bool(State&, std::string&)>& write) {
    State& s = St();
    if (s.path.empty()) return;
    std::string why;
    bool ok;
    if (!s.db) ok = Recreate(s, why);
    else if (s.failing) ok = Resync(s, why);
    else ok = write(s, why);
    if (ok && FileHasMoved(s)) {
        ok = Recreate(s, why);
        if (ok) Log::Warning("store \"" + s.path + "\" was removed while the game ran; wrote it anew");
        else why = "the file was removed and could not be written anew: " + why;
    }
    if (!ok) {
        if (!s.failing)
            Log::Error("store \"" + s.path + "\": " + what + " failed (" + why +
                       "); the game keeps the values and retries with the next write");
        s.failing = true;
        return;
    }
    if (s.failing) {
        s.failing = false;
        Log::Info("store \"" + s.path + "\": writes succeed again, every value is saved");
    }
}

void Set(const std::string& key, Value v) {
    State& s = St();
    Value& slot = s.values[key];
    slot = std::move(v);
    Persist("writing \"" + key + "\"",
            [&](State& st, std::string& why) { return StepUpsert(st, key, st.values[key], why); });
}

const Value* Find(const std::string& key, Kind kind) {
    State& s = St();
    auto it = s.values.find(key);
    if (it == s.values.end() || it->second.kind != kind) return nullptr;
    return &it->second;
}

std::string FloatText(float f) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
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
    if (existed && !fs::is_regular_file(p, ec)) {
        Log::Error("store \"" + path + "\" is not a file; the store is kept in memory for this run");
        return;
    }
    s.path = path;
    std::string why;
    OpenResult result = TryOpen(s, why, /*loadMirror=*/true);
    if (result == OpenResult::Ok) return;
    if (result == OpenResult::Busy || !existed) {
        // In use by another program, or the folder is not writable: leave the
        // file alone and play from memory.
        Log::Error("store \"" + path + "\" could not be opened (" + why +
                   "); the store is kept in memory for this run");
        s.path.clear();
        return;
    }
    std::string moveWhy;
    std::string aside = MoveAside(path, moveWhy);
    if (aside.empty()) {
        Log::Error("store \"" + path + "\" could not be read (" + why + ") nor moved aside (" + moveWhy +
                   "); the store is kept in memory for this run");
        s.path.clear();
        return;
    }
    std::string freshWhy;
    if (TryOpen(s, freshWhy, /*loadMirror=*/true) == OpenResult::Ok) {
        Log::Error("store \"" + path + "\" could not be read (" + why + "); moved it aside to \"" + aside +
                   "\" and started a fresh store");
        return;
    }
    Log::Error("store \"" + path + "\" could not be read (" + why + "); moved it aside to \"" + aside +
               "\", but a fresh store could not be created (" + freshWhy +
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
    if (s.values.erase(key) == 0 && !s.failing) return;
    Persist("deleting \"" + key + "\"", [&](State& st, std::string& why) { return StepRemove(st, key, why); });
}

void PersistentStore::DeleteAll() {
    St().values.clear();
    Persist("deleting all keys", [](State& st, std::string& why) { return StepRemoveAll(st, why); });
}

void PersistentStore::Save() {
    State& s = St();
    if (s.path.empty()) return;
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

}  // namespace engine
