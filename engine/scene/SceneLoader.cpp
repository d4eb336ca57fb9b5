#include "engine/scene/SceneLoader.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"

namespace engine {
namespace {

std::map<std::string, std::unique_ptr<nlohmann::json>>& Cache() {
    static std::map<std::string, std::unique_ptr<nlohmann::json>> cache;
    return cache;
}

bool ReadVec3(const nlohmann::json& e, const char* key, Vector3& out) {
    if (!e.contains(key)) return false;
    const auto& v = e[key];
    if (!v.is_array() || v.size() < 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

void ApplyObjectFields(GameObject* go, const nlohmann::json& e) {
    if (e.contains("name") && e["name"].is_string()) go->name = e["name"].get<std::string>();
    if (e.contains("tag") && e["tag"].is_string()) go->tag = e["tag"].get<std::string>();
    if (e.contains("layer") && e["layer"].is_string()) go->layer = e["layer"].get<std::string>();
    Vector3 v;
    if (ReadVec3(e, "position", v)) go->transform->localPosition = v;
    if (ReadVec3(e, "rotation", v)) go->transform->localRotation = Quat::Euler(v);
    if (ReadVec3(e, "scale", v)) go->transform->localScale = v;
    go->transform->Touch();
}

void AddComponents(GameObject* go, const nlohmann::json& e, const std::string& source) {
    if (!e.contains("components")) return;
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
        c->gameObject = go;
        if (ce.contains("enabled") && ce["enabled"].is_boolean()) c->enabled = ce["enabled"].get<bool>();
        try {
            c->Deserialize(Settings(ce));
        } catch (const std::exception& ex) {
            Log::Error(source + ": bad settings for " + type + " on \"" + go->name + "\": " + ex.what());
        }
        go->AddComponent(std::move(c));
    }
}

}  // namespace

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
    const nlohmann::json* j = LoadTemplateJson(templatePath);
    if (!j) return nullptr;
    return BuildEntry(scene, *j, parent, templatePath);
}

GameObject* SceneLoader::BuildEntry(Scene& scene, const nlohmann::json& e, Transform* parent,
                                    const std::string& source) {
    if (!e.is_object()) {
        Log::Error(source + ": object entry is not an object");
        return nullptr;
    }
    GameObject* go = nullptr;
    if (e.contains("template") && e["template"].is_string()) {
        go = BuildTemplate(scene, e["template"].get<std::string>(), parent);
        if (!go) return nullptr;
    } else {
        go = scene.CreateObject("GameObject", parent);
    }
    ApplyObjectFields(go, e);
    // Components first, then children: creation order is hierarchy order.
    AddComponents(go, e, source);
    if (e.contains("children") && e["children"].is_array())
        for (const auto& c : e["children"]) BuildEntry(scene, c, go->transform, source);
    // Deactivate last, so the subtree is built the same way either way.
    if (e.contains("active") && e["active"].is_boolean() && !e["active"].get<bool>()) go->SetActive(false);
    return go;
}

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
    if (j.contains("objects") && j["objects"].is_array())
        for (const auto& e : j["objects"]) BuildEntry(scene, e, nullptr, rel);
    return true;
}

}  // namespace engine
