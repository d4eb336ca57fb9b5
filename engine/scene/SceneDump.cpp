/*
 * Turns the loaded scene into a JSON document and, on request, writes it to disk. Build takes its
 * data from the current Runtime at the moment of the call, and Write opens the file first, so
 * Build does not run when the file cannot be opened.
 */
#include "engine/scene/SceneDump.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/Runtime.h"

namespace engine {

nlohmann::json SceneDump::Build() {
    nlohmann::json out;
    Runtime* rt = Runtime::Current();
    // Without a runtime or a scene the top-level keys are still written, with an empty name and an
    // empty object list.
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
                // Extra keys go into the object's own entry, beside "path", not into the
                // component's. "components" is assigned after this loop, so it replaces an extra
                // key of that name.
                c->DumpExtra(o);
            }
            o["components"] = comps;
            objects.push_back(std::move(o));
        }
    }
    out["objects"] = objects;
    return out;
}

bool SceneDump::Write(const std::string& file) {
    std::ofstream f(file);
    if (!f) {
        Log::Error("cannot write scene dump to " + file);
        return false;
    }
    f << Build().dump(1) << "\n";
    return true;
}

}  // namespace engine
