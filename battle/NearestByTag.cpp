#include "battle/NearestByTag.h"

#include <vector>

#include "engine/core/Context.h"

namespace {

// Every ship looks for its nearest foe every frame: the tag's objects are
// gathered once a frame, again whenever the hierarchy changes (objects made,
// destroyed, moved or switched), and each is checked again when used.
struct Gathered {
    const engine::Scene* scene = nullptr;
    long frame = -1;
    uint64_t hierarchy = 0;
    std::string tag;
    std::vector<engine::GameObject*> objects;
};
struct GatheredTags {
    std::vector<Gathered> byTag;
};

const std::vector<engine::GameObject*>& Candidates(const std::string& tag) {
    auto& tags = engine::Context::Get().State<GatheredTags>().byTag;
    const engine::Scene* scene = &engine::SceneManager::GetActiveScene();
    const long frame = engine::Time::frameCount;
    const uint64_t hierarchy = engine::GameObject::HierarchyVersion();
    for (Gathered& g : tags)
        if (g.tag == tag) {
            if (g.scene != scene || g.frame != frame || g.hierarchy != hierarchy) {
                g.objects = engine::GameObject::FindGameObjectsWithTag(tag);
                g.scene = scene, g.frame = frame, g.hierarchy = hierarchy;
            }
            return g.objects;
        }
    tags.push_back({scene, frame, hierarchy, tag, engine::GameObject::FindGameObjectsWithTag(tag)});
    return tags.back().objects;
}

}  // namespace

engine::GameObject* NearestByTag::Find(const engine::Vector3& from, const std::string& tag, float min, float max) {
    engine::GameObject* best = nullptr;
    float bestSqr = 0.0f;
    const float minSqr = min * min, maxSqr = max * max;
    for (engine::GameObject* go : Candidates(tag)) {
        // Its tag may have changed since it was gathered (a ship that sank).
        if (go->tag != tag || !go->activeInHierarchy()) continue;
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
