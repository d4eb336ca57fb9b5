/*
 * Connects a browser build of the game to its page. A static initialiser hooks store writes to a
 * copy of the file system into IndexedDB, and the exported C functions answer the page with text.
 * Non-empty answers are built in one shared string, so the page must read a reply before it makes
 * the next call. Frame times collect in a sliding window that the statistics function copies,
 * sorts and sums up. Without Emscripten, RecordFrame does nothing.
 */
#include "engine/platform/WebPage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneDump.h"
#include "engine/script/ScriptRunner.h"
#include "engine/store/PersistentStore.h"
#include "engine/time/Time.h"

// Copies the in-memory file system out to IndexedDB; a copy asked for while
// one runs starts when it ends, so the last write is always in the last copy.
EM_JS(void, galleys_sync_storage, (), {
    if (!Module.galleysSync) {
        Module.galleysSync = { running: false, again: false, done: 0 };
    }
    const s = Module.galleysSync;
    if (s.running) { s.again = true; return; }
    s.running = true;
    FS.syncfs(false, function(err) {
        // Cleared before the repeat below, which would otherwise find a copy still running and
        // merely set the flag again.
        s.running = false;
        s.done++;
        if (err) console.warn("galleys: the save could not be copied to the browser's storage: " + err);
        if (s.again) { s.again = false; _galleys_sync_again(); }
    });
});

// web/library.js: brings the page functions SDL's back ends need.
extern "C" void galleys_page_functions();

namespace engine::web {
namespace {
// Kept: one page, one process.
struct Frames {
    std::deque<double> ms;
};
Frames& F() { return Context::Get().Kept<Frames>(); }

std::string& Reply() {
    static std::string reply;
    return reply;
}

const bool installed = [] {
    galleys_page_functions();
    PersistentStore::SetWrittenHook([] { galleys_sync_storage(); });
    return true;
}();
}  // namespace

void RecordFrame(double milliseconds) {
    auto& ms = F().ms;
    ms.push_back(milliseconds);
    // The oldest time is dropped once a 601st arrives.
    if (ms.size() > 600) ms.pop_front();
}

}  // namespace engine::web

using namespace engine;

extern "C" {

EMSCRIPTEN_KEEPALIVE void galleys_sync_again() { galleys_sync_storage(); }

EMSCRIPTEN_KEEPALIVE const char* galleys_locate(const char* path) {
    std::string why;
    auto p = script::LocateForTap(path ? path : "", why);
    // The object's y counts up from the bottom, the page's down from the top: at height 720, y 700
    // becomes 20.
    web::Reply() = p ? std::to_string(p->x) + " " + std::to_string(Screen::height - p->y) : "";
    return web::Reply().c_str();
}

EMSCRIPTEN_KEEPALIVE const char* galleys_scene() {
    Runtime* rt = Runtime::Current();
    web::Reply() = (rt && rt->HasScene() ? rt->scene().name() : std::string()) + " " +
                   std::to_string(rt ? rt->frame() : 0);
    return web::Reply().c_str();
}

EMSCRIPTEN_KEEPALIVE const char* galleys_dump() {
    web::Reply() = SceneDump::Build().dump();
    return web::Reply().c_str();
}

EMSCRIPTEN_KEEPALIVE const char* galleys_store() {
    nlohmann::json j = nlohmann::json::array();
    for (const auto& e : PersistentStore::Entries()) j.push_back({{"key", e.key}, {"type", e.type}, {"value", e.value}});
    web::Reply() = j.dump();
    return web::Reply().c_str();
}

EMSCRIPTEN_KEEPALIVE void galleys_frame_stats_reset() { web::F().ms.clear(); }

EMSCRIPTEN_KEEPALIVE const char* galleys_frame_stats() {
    std::vector<double> v(web::F().ms.begin(), web::F().ms.end());
    // With no times there is no last element to read and no count to divide by.
    if (v.empty()) return "0 0 0 0 0";
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (double d : v) sum += d;
    // Picks by rank without interpolating: of 4 sorted times, 0.5 gives index 2, and 0.95 gives
    // 3.8, cut to index 3. The min would keep a q of 1 inside the vector.
    auto at = [&](double q) { return v[std::min(v.size() - 1, static_cast<size_t>(q * v.size()))]; };
    char buf[160];
    std::snprintf(buf, sizeof buf, "%zu %.3f %.3f %.3f %.3f", v.size(), sum / v.size(), at(0.5), at(0.95), v.back());
    web::Reply() = buf;
    return web::Reply().c_str();
}

}  // extern "C"

#else
namespace engine::web {
void RecordFrame(double) {}
}  // namespace engine::web
#endif
