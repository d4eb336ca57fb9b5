#pragma once
// Builds objects from scene files ("Scenes/<name>.scene.json") and templates
// ("<path>.prefab.json"). An entry: name, tag, layer, active, position,
// rotation (Euler degrees), scale, components [{type, ...settings}],
// children [...], or "template": path to build that template in its place.
// A template that contains itself, directly or through others, objects
// nested deeper than kMaxDepth and objects past kMaxObjects are skipped with
// one log line; so are "objects", "children" and "components" that are not
// arrays, and numbers out of the range of their field.
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/Scene.h"

namespace engine {

class SceneLoader {
public:
    // Our deepest scene is a few levels; this leaves room and keeps the stack safe.
    static constexpr int kMaxDepth = 64;
    // Objects one scene load, or one template instantiated on its own, may
    // build: templates that name each other ten times over would otherwise
    // build millions. Our largest scene has a few hundred.
    static constexpr int kMaxObjects = 10000;
    // Fills the scene from its file; false (and a log line) when it is missing or broken.
    static bool LoadInto(Scene& scene, const std::string& sceneName);
    // Creates a template's objects under parent (no Awakes: the caller's batch runs them).
    static GameObject* BuildTemplate(Scene& scene, const std::string& templatePath, Transform* parent);
    static GameObject* BuildEntry(Scene& scene, const nlohmann::json& entry, Transform* parent,
                                  const std::string& source);
    // Parsed template file, cached for the run (content never changes while running).
    static const nlohmann::json* LoadTemplateJson(const std::string& templatePath);
    static void ClearCache();
};

}  // namespace engine
