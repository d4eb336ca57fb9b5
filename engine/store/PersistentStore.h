#pragma once
// The player's persistent key-value store: one string, int32 or float per key.
//
// Backed by one SQLite file in WAL mode with the table
//   prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)
// where type is 'string', 'int' or 'float'. Every write is its own committed
// transaction, so killing the app loses nothing; writes that belong together
// go in one Batch. Reads come from an in-memory mirror of the table, so they
// never fail and cost no disk access (several components read keys every frame).
//
// A read with another type than the key was written with gives the default
// ("", 0, 0.0f). Until Open() is called the store lives in memory only.
// Rows are read leniently where that is safe: an int row holding decimal text
// ("1234") or a whole real reads as that integer, one beyond 32 bits as the
// nearest int32; a row that cannot be read reads as absent. Each such row
// costs one log line when the file is opened.
// Main thread only.
//
// One player action that writes several keys does it in a batch, so a kill
// can never leave half of it (a reward credited but still pending):
//
//   {
//       PersistentStore::Batch batch;
//       PersistentStore::SetInt("silver", silver + pending);
//       PersistentStore::SetInt("add_silver", 0);
//   }  // both reach the file in one transaction here, or neither does
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class PersistentStore {
public:
    // Opens (or creates) the store file, creating parent folders. A file SQLite
    // reports as not a database or corrupt, or one that is not a store of ours
    // (other tables, another layout of "prefs", triggers or views), is moved
    // aside to path + ".corrupt-<N>" with one log line and a fresh store is
    // started in its place. A store that can be read but not written (a
    // read-only file or folder) is played from memory with one log line and is
    // written again, whole, once a later write finds it writable. So is a
    // store that cannot be opened for writing for a passing reason (a full
    // disk, an I/O error): its save is read without needing space, played,
    // and written whole once writes succeed.
    // One process at a time plays a store: Open takes a lock on
    // path + ".lock" (released when the process ends, however it ends). When
    // another process holds it, or the save exists but cannot be read at all,
    // the store stays in memory and Refusal() says why: the game must not
    // start on it (it would show a new game over the player's save).
    static void Open(const std::string& path);
    // Why the last Open() must not be played on; "" when it may.
    static std::string Refusal();
    // A store without a file; also what is used before any Open().
    static void OpenInMemory();
    // Closes the file (and gives up its lock); afterwards the store is empty and in memory.
    static void Close();

    static std::string GetString(const std::string& key);
    static int32_t GetInt(const std::string& key);
    static float GetFloat(const std::string& key);
    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Checkpoints the WAL into the main file. Writes are durable without it.
    static void Save();

    struct Entry {
        std::string key, type, value;
    };
    // All or nothing: every write made while a Batch lives, by any component,
    // reaches the file in one transaction when the outermost Batch ends
    // normally; reads inside see the batch's own writes. When the scope is
    // left by an exception, every write of the batch is undone (nothing of it
    // reached the file); a kill before the end leaves none of it in the file.
    // Batches nest: an inner one joins the outermost. Save() waits for the end.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        int uncaught_;
    };
    // Runs `writes` inside one Batch.
    static void Transaction(const std::function<void()>& writes);

    // Every key, sorted by key; value as text (floats in shortest round-trip form).
    static std::vector<Entry> Entries();
    // Runs after every write that reached the file: one key, or a batch whole.
    // A browser build copies the file out to the page's lasting storage here.
    static void SetWrittenHook(std::function<void()> hook);
    // The store file, or "" when the store is in memory.
    static std::string Path();
    // True while the file could be read but not written (values live in memory).
    static bool IsReadOnly();

    // Fault injection for the kill test: every statement that changes the file
    // is one write point; with KillAtWritePoint(n) the process kills itself with
    // SIGKILL just before the n-th (0 turns it off). WritePoints() counts them.
    static void KillAtWritePoint(long n);
    static long WritePoints();
};

}  // namespace engine
