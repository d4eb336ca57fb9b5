/*
 * Looks up content files in a JSON list and, in a browser build, hands a wanted one to the page's
 * loader. Find and Request share one List and parse it on first use, so SetListFile takes effect
 * at the next lookup. Request goes through Find first, so a path that isn't listed is never passed
 * on.
 */
#include "engine/resources/DeferredContent.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Context.h"
#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The page's loader (web/pre.js) fetches the file into the file system.
EM_JS(void, galleys_fetch_deferred, (const char* path), {
    if (Module.galleysFetchDeferred) Module.galleysFetchDeferred(UTF8ToString(path));
});
#endif

namespace engine {
namespace {

struct List {
#ifdef __EMSCRIPTEN__
    std::string file = "/deferred.json";
#else
    std::string file;
#endif
    bool read = false;
    std::map<std::string, DeferredContent::File> files;
    std::set<std::string> requested;
};
// Kept: the list belongs to the page's package, which lasts as long as the process.
List& L() { return Context::Get().Kept<List>(); }

void Read(List& l) {
    if (l.read) return;
    // Set before anything can fail, so a missing or broken list is tried once, not on every
    // lookup.
    l.read = true;
    if (l.file.empty()) return;
    std::ifstream in(l.file, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    try {
        const auto j = nlohmann::json::parse(text.str());
        for (const auto& [path, f] : j.items()) {
            DeferredContent::File d;
            d.size = f.at("size").get<uint64_t>();
            d.seconds = f.at("seconds").get<float>();
            d.rate = f.at("rate").get<int>();
            d.channels = f.at("channels").get<int>();
            l.files[path] = d;
        }
    } catch (const std::exception& e) {
        // Drops entries already stored: if the third lacks "rate", the first two go too.
        l.files.clear();
        Log::Error("the list of content fetched later (" + l.file + ") cannot be read: " + e.what() +
                   "; every file is taken as packed");
    }
}

}  // namespace

std::optional<DeferredContent::File> DeferredContent::Find(const std::string& relativePath) {
    List& l = L();
    Read(l);
    auto it = l.files.find(relativePath);
    if (it == l.files.end()) return std::nullopt;
    return it->second;
}

void DeferredContent::Request(const std::string& relativePath) {
    List& l = L();
    // The insert yields false for a path already in the set, which stops a second fetch.
    if (!Find(relativePath) || !l.requested.insert(relativePath).second) return;
#ifdef __EMSCRIPTEN__
    galleys_fetch_deferred(relativePath.c_str());
#endif
}

void DeferredContent::SetListFile(const std::string& file) {
    List& l = L();
    l.file = file;
    // Without this reset, Read would return early and the new list would stay empty.
    l.read = false;
    l.files.clear();
    l.requested.clear();
}

}  // namespace engine
