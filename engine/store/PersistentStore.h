#pragma once
// The player's persistent key-value store: one string, int32 or float per key.
//
// Backed by one SQLite file in WAL mode with the table
//   prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)
// where type is 'string', 'int' or 'float'. Every write is its own committed
// transaction, so killing the app loses nothing. Reads come from an in-memory
// mirror of the table, so they never fail and cost no disk access (several
// components read keys every frame).
//
// A read with another type than the key was written with gives the default
// ("", 0, 0.0f). Until Open() is called the store lives in memory only.
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PersistentStore {
public:
    // Opens (or creates) the store file, creating parent folders. A file that is
    // not a readable store is moved aside to path + ".corrupt-<N>" with one log
    // line, and a fresh store is started in its place.
    static void Open(const std::string& path);
    // A store without a file; also what is used before any Open().
    static void OpenInMemory();
    // Closes the file; afterwards the store is empty and in memory.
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
    // Every key, sorted by key; value as text (floats in shortest round-trip form).
    static std::vector<Entry> Entries();
    // The store file, or "" when the store is in memory.
    static std::string Path();
};

}  // namespace engine
