#include "battle/LiveObject.h"

#include <algorithm>

bool LiveObject::InScene(const engine::GameObject* object) {
    if (!object) return false;
    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    const auto& roots = scene.roots();
    if (std::find(roots.begin(), roots.end(), object) != roots.end()) return true;
    const auto all = scene.AllObjectsInHierarchyOrder();
    return std::find(all.begin(), all.end(), object) != all.end();
}
