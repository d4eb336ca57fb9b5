/*
 * Looks for the address among the scene's objects, trying the roots before building the full
 * hierarchy list.
 */
#include "battle/LiveObject.h"

#include <algorithm>

bool LiveObject::InScene(const engine::GameObject* object, const std::string& name) {
    if (!object) return false;
    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    const auto& roots = scene.roots();
    bool found = std::find(roots.begin(), roots.end(), object) != roots.end();
    if (!found) {
        const auto all = scene.AllObjectsInHierarchyOrder();
        found = std::find(all.begin(), all.end(), object) != all.end();
    }
    // The order of this test matters: the name is read only after the address was found, so a
    // destroyed object's memory is not touched.
    return found && object->name == name;
}
