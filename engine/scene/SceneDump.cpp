/*
 * Builds a JSON snapshot of the running scene and writes it to a file as text. Build walks the
 * objects, lets components and the addExtra hook add fields of their own, and still yields a whole
 * document with an empty object list when no scene is loaded. Write reports a failure as the
 * system's error text.
 */
#include "engine/scene/SceneDump.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/scene/Runtime.h"

namespace engine {

nlohmann::json SceneDump::Build() {
    nlohmann::json out;
    Runtime* rt = Runtime::Current();
    out["scene"] = rt && rt->HasScene() ? rt->scene().name() : "";
    out["frame"] = rt ? rt->frame() : 0;
    nlohmann::json objects = nlohmann::json::array();
    if (rt && rt->HasScene()) {
        for (GameObject* g : rt->scene().AllObjectsInHierarchyOrder()) {
            nlohmann::json o;
            o["path"] = g->Path();
            o["tag"] = g->tag;
            o["layer"] = g->layer;
            o["active"] = g->activeInHierarchy();
            Vector3 p = g->transform->position();
            o["position"] = {p.x, p.y, p.z};
            Vector3 r = g->transform->eulerAngles();
            o["rotation"] = {r.x, r.y, r.z};
            nlohmann::json comps = nlohmann::json::array();
            for (auto& c : g->components()) {
                comps.push_back({{"type", c->TypeName()}, {"enabled", c->enabled}});
                // The component gets the object's entry, not its own, so what it adds sits beside
                // "path" and "tag"; "components" is set after the loop and would replace a key of
                // that name.
                c->DumpExtra(o);
            }
            o["components"] = comps;
            objects.push_back(std::move(o));
        }
    }
    out["objects"] = objects;
    if (addExtra) addExtra(out);
    return out;
}

std::string SceneDump::Write(const std::string& file) {
    const std::string text = Build().dump(1) + "\n";
    std::FILE* f = std::fopen(file.c_str(), "w");
    if (!f) return std::strerror(errno);
    // A full disk shows at the write, the flush or the close.
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    // Saved before fclose, which can change errno.
    int error = ok ? 0 : errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        error = errno;
    }
    return ok ? "" : std::strerror(error ? error : EIO);
}

}  // namespace engine
