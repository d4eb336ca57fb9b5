#pragma once
// Shared helpers of the region map and city waters tests.
#include <sqlite3.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "tests/support/HarnessFixture.h"
#include "tests/support/TempDir.h"

namespace worldmap_test {

inline std::string FixtureRoot() { return testsupport::FixturePath("worldmap"); }

inline testsupport::Options Fixture(const std::string& root = FixtureRoot()) { return testsupport::Options::Root(root); }

// A writable copy of the fixture content, for cases that need one file changed.
class ContentCopy {
public:
    ContentCopy() : dir_("galleys-worldmap") {
        std::filesystem::copy(FixtureRoot(), root(), std::filesystem::copy_options::recursive);
    }
    std::string root() const { return dir_.str() + "/content"; }
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(root() + "/" + relative) << text;
    }

private:
    testsupport::TempDir dir_;
};

// Keys in the order they were first written (rowids of the store table).
inline std::vector<std::string> KeysInWriteOrder(const std::string& storePath) {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(storePath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key FROM prefs ORDER BY rowid", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return keys;
}

// Screen pixel (origin top left) where the object is seen by the main camera.
inline engine::Vector2 TopLeftPixelOf(const std::string& name) {
    engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(engine::GameObject::Find(name)->transform->position());
    return {s.x, static_cast<float>(engine::Screen::height) - s.y};
}

}  // namespace worldmap_test
