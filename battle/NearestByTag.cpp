#include "battle/NearestByTag.h"

engine::GameObject* NearestByTag::Find(const engine::Vector3& from, const std::string& tag, float min, float max) {
    engine::GameObject* best = nullptr;
    float bestSqr = 0.0f;
    const float minSqr = min * min, maxSqr = max * max;
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag)) {
        // One on its way out would be gone before the next frame's button presses.
        if (go->destroyRequested()) continue;
        float d = engine::Vec3::SqrMagnitude(go->transform->position() - from);
        if (d < minSqr || d > maxSqr) continue;
        if (!best || d < bestSqr) {
            best = go;
            bestSqr = d;
        }
    }
    return best;
}
