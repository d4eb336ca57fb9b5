/*
 * Turns scene and template JSON into live objects. LoadInto parses a scene file and hands its
 * top-level entries to BuildEntry, which makes one object, fills it and recurses into its
 * children; an entry naming a template goes through BuildTemplate, which calls BuildEntry again on
 * the template's root. The two share one Build record kept in the Context, so the depth, object
 * and self-reference limits hold across that mutual recursion. A bad entry is logged and skipped
 * while the rest of the load goes on.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"

namespace engine {
namespace {

struct CacheSlot {
    // Owns the parsed documents; LoadTemplateJson hands out plain pointers into them, which hold
    // until ClearCache.
    std::map<std::string, std::unique_ptr<nlohmann::json>> entries;
};
std::map<std::string, std::unique_ptr<nlohmann::json>>& Cache() { return Context::Get().State<CacheSlot>().entries; }

// What is being built right now: the chain of templates (a template that
// reaches itself again would never end) and the depth of the object tree.
struct Build {
    // Paths of the templates being built, outermost first.
    std::vector<std::string> templates;
    int depth = 0;
    bool tooDeepReported = false;
    int objects = 0;  // built by this scene load or top-level template
    bool tooManyReported = false;
};
Build& Current() { return Context::Get().State<Build>(); }

// Converts all three numbers before writing out, so [1, "a", 3] leaves the caller's value
// untouched. Elements past the third are ignored.
bool ReadVec3(const nlohmann::json& e, const char* key, Vector3& out) {
    if (!e.contains(key)) return false;
    const auto& v = e[key];
    if (!v.is_array() || v.size() < 3) return false;
    std::optional<float> x = JsonFloat(v[0], key), y = JsonFloat(v[1], key), z = JsonFloat(v[2], key);
    if (!x || !y || !z) return false;
    out = {*x, *y, *z};
    return true;
}

// Sets only the fields the entry holds with the right type. On a template's root this makes them
// overrides: a tag from the template stays unless the entry names its own.
void ApplyObjectFields(GameObject* go, const nlohmann::json& e) {
    if (e.contains("name") && e["name"].is_string()) go->name = e["name"].get<std::string>();
    if (e.contains("tag") && e["tag"].is_string()) go->tag = e["tag"].get<std::string>();
    if (e.contains("layer") && e["layer"].is_string()) go->layer = e["layer"].get<std::string>();
    Vector3 v;
    if (ReadVec3(e, "position", v)) go->transform->localPosition = v;
    if (ReadVec3(e, "rotation", v)) go->transform->localRotation = Quat::Euler(v);
    if (ReadVec3(e, "scale", v)) go->transform->localScale = v;
    // The local fields were written directly, which does not bump the version that physics and
    // renderers compare.
    go->transform->Touch();
}

void AddComponents(GameObject* go, const nlohmann::json& e, const std::string& source) {
    if (!e.contains("components")) return;
    if (!e["components"].is_array()) {
        Log::Error(source + ": \"components\" of \"" + go->name + "\" is not an array; skipped");
        return;
    }
    for (const auto& ce : e["components"]) {
        if (!ce.is_object() || !ce.contains("type") || !ce["type"].is_string()) {
            Log::Error(source + ": component entry without a type on \"" + go->name + "\"");
            continue;
        }
        std::string type = ce["type"].get<std::string>();
        auto c = ComponentRegistry::Create(type);
        if (!c) {
            Log::Error(source + ": unknown component type \"" + type + "\" on \"" + go->name + "\"");
            continue;
        }
        // Set before Deserialize, so that a component can reach its object while reading its
        // settings.
        c->gameObject = go;
        if (ce.contains("enabled") && ce["enabled"].is_boolean()) c->enabled = ce["enabled"].get<bool>();
        // A component whose settings throw is still added below, with whatever it had read up to
        // then.
        try {
            c->Deserialize(Settings(ce));
        } catch (const std::exception& ex) {
            Log::Error(source + ": bad settings for " + type + " on \"" + go->name + "\": " + ex.what());
        }
        go->AddComponent(std::move(c));
    }
}

}  // namespace

// The pointer belongs to the cache. Failures are not remembered, so a missing or broken template
// is looked up and logged again at its next use.
const nlohmann::json* SceneLoader::LoadTemplateJson(const std::string& templatePath) {
    auto& cache = Cache();
    auto it = cache.find(templatePath);
    if (it != cache.end()) return it->second.get();
    auto file = Resources::Find(templatePath, ".prefab.json");
    if (!file) {
        Log::Error("missing template \"" + templatePath + "\"");
        return nullptr;
    }
    auto text = Resources::ReadFile(templatePath + ".prefab.json");
    // Parsing runs without exceptions: bad text gives a discarded value, and so does a file that
    // could not be read, since it is parsed as empty text.
    nlohmann::json j = nlohmann::json::parse(text ? *text : std::string(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("broken template file \"" + templatePath + ".prefab.json\"");
        return nullptr;
    }
    auto& slot = cache[templatePath];
    slot = std::make_unique<nlohmann::json>(std::move(j));
    return slot.get();
}

void SceneLoader::ClearCache() { Cache().clear(); }

GameObject* SceneLoader::BuildTemplate(Scene& scene, const std::string& templatePath, Transform* parent) {
    Build& build = Current();
    auto& chain = build.templates;
    // If A contains B and B contains A, the chain is {A, B} when A comes up again; the log shows
    // "A -> B -> A" and B is built without that entry.
    if (std::find(chain.begin(), chain.end(), templatePath) != chain.end()) {
        std::string path;
        for (const std::string& t : chain) path += t + " -> ";
        Log::Error("template " + LogValue(templatePath) + " contains itself (" + path + templatePath +
                   "); that entry is skipped");
        return nullptr;
    }
    const nlohmann::json* j = LoadTemplateJson(templatePath);
    if (!j) return nullptr;
    // The chain is also empty for a template named by a scene entry, but BuildEntry has raised the
    // depth to at least 1 by then, so the scene's count runs on.
    if (chain.empty() && build.depth == 0) {  // a template instantiated on its own counts afresh
        build.objects = 0;
        build.tooManyReported = false;
    }
    chain.push_back(templatePath);
    GameObject* go = nullptr;
    // The path must leave the chain on a throw too, or later uses of this template would be
    // refused as containing itself.
    try {
        go = BuildEntry(scene, *j, parent, templatePath);
    } catch (...) {
        chain.pop_back();
        throw;
    }
    chain.pop_back();
    if (chain.empty()) build.tooDeepReported = false;
    return go;
}

GameObject* SceneLoader::BuildEntry(Scene& scene, const nlohmann::json& e, Transform* parent,
                                    const std::string& source) {
    if (!e.is_object()) {
        Log::Error(source + ": object entry is not an object");
        return nullptr;
    }
    Build& build = Current();
    if (build.depth >= kMaxDepth) {
        if (!build.tooDeepReported)
            Log::Error(source + ": objects nested deeper than " + std::to_string(kMaxDepth) +
                       " levels; the deeper ones are skipped");
        build.tooDeepReported = true;
        return nullptr;
    }
    // Lowers the depth again on each way out, exceptions included. A template costs two levels: a
    // top-level scene entry naming one runs at depth 1 and the template's root entry at depth 2.
    struct Deeper {
        int& depth;
        explicit Deeper(int& d) : depth(d) { ++depth; }
        ~Deeper() { --depth; }
    } deeper(build.depth);
    if (build.objects >= kMaxObjects) {
        if (!build.tooManyReported)
            Log::Error(source + ": more than " + std::to_string(kMaxObjects) +
                       " objects in one scene or template; the rest are skipped");
        build.tooManyReported = true;
        return nullptr;
    }
    GameObject* go = nullptr;
    if (e.contains("template") && e["template"].is_string()) {
        // The object is counted by the nested BuildEntry call, so only the other branch adds to
        // build.objects. When the template fails, this entry's components and children are dropped
        // with it.
        go = BuildTemplate(scene, e["template"].get<std::string>(), parent);
        if (!go) return nullptr;
    } else {
        go = scene.CreateObject("GameObject", parent);
        ++build.objects;
    }
    // For a template, the fields, components and children that follow come on top of what the
    // template built.
    ApplyObjectFields(go, e);
    // Components first, then children: creation order is hierarchy order.
    AddComponents(go, e, source);
    if (e.contains("children")) {
        if (e["children"].is_array())
            for (const auto& c : e["children"]) BuildEntry(scene, c, go->transform, source);
        else
            Log::Error(source + ": \"children\" of \"" + go->name + "\" is not an array; skipped");
    }
    // Deactivate last, so the subtree is built the same way either way.
    if (e.contains("active") && e["active"].is_boolean() && !e["active"].get<bool>()) go->SetActive(false);
    return go;
}

// False means that the path was refused or the file gave no JSON object. Bad entries inside a
// readable file are skipped and the result is still true.
bool SceneLoader::LoadInto(Scene& scene, const std::string& sceneName) {
    std::string rel = "Scenes/" + sceneName + ".scene.json";
    if (!Resources::IsSafePath(rel)) return false;
    auto text = Resources::ReadFile(rel);
    if (!text) {
        Log::Error("missing scene \"" + sceneName + "\" (" + rel + ")");
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("broken scene file " + rel);
        return false;
    }
    Build& build = Current();
    // A template instantiated earlier leaves its object count behind; without the reset it would
    // come off this scene's allowance.
    build = Build();
    if (j.contains("objects") && !j["objects"].is_array())
        Log::Error("scene file " + rel + ": \"objects\" is not an array; the scene is empty");
    else if (j.contains("objects"))
        for (const auto& e : j["objects"]) BuildEntry(scene, e, nullptr, rel);
    build = Build();
    return true;
}

}  // namespace engine
