#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

// One loaded scene: owns its objects, knows every live component in creation
// order, and keeps the pending Starts, delayed calls and destruction requests.
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<GameObject*>& roots() const { return roots_; }
    // Every object, parents before children, in hierarchy order.
    std::vector<GameObject*> AllObjectsInHierarchyOrder() const;
    // The same without a copy, valid until the hierarchy next changes: for
    // walks that change nothing (the per-frame tag lookups).
    const std::vector<GameObject*>& HierarchyOrder() const;
    const std::vector<Component*>& components() const { return components_; }
    // Every live component that is a T, in creation order (as T*, type-erased);
    // remembered until a component is added or removed.
    template <class T> const std::vector<void*>& ComponentsOfType() const {
        const void* key = GameObject::TypeKey<T>();
        for (const TypeLookup& l : typeLookups_)
            if (l.key == key) return l.found;
        TypeLookup l{key, {}};
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c)) l.found.push_back(t);
        typeLookups_.push_back(std::move(l));
        return typeLookups_.back().found;
    }

    GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);

    // While a batch is open, Awakes of new components wait until it closes, so
    // that every object of a scene or template exists before any Awake runs.
    void BeginBatch();
    void EndBatch();

    void RequestDestroy(GameObject* object, float delay);
    void RequestDestroy(Component* component, float delay);
    void AddTimer(Component* owner, std::function<void()> fn, float delay);
    void CancelTimers(Component* owner);

    // Frame steps, called by the runtime.
    void RunPendingStarts();
    void ForEachActive(const std::function<void(Component*)>& call, const char* step);
    void RunTimers();
    void ProcessDestroyed();
    // Runs OnDestroy of everything; the scene is being unloaded.
    void UnloadAll();

    // Calls a component callback inside the failure boundary.
    static void Guard(Component* c, const char* step, const std::function<void()>& call);

private:
    friend class GameObject;
    void RegisterComponent(Component* c);
    void Awaken(Component* c);
    void AwakenSubtree(GameObject* go);
    void CollectHierarchy(GameObject* go, std::vector<GameObject*>& out) const;

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;
    struct TypeLookup {
        const void* key;
        std::vector<void*> found;
    };
    mutable std::vector<TypeLookup> typeLookups_;
    // AllObjectsInHierarchyOrder as of hierarchy version orderVersion_.
    mutable std::vector<GameObject*> orderCache_;
    mutable uint64_t orderVersion_ = 0;
    std::vector<Component*> pendingStart_;
    std::vector<Component*> batchAwake_;
    int batchDepth_ = 0;
    bool compactComponents_ = false;

    struct DestroyRequest {
        GameObject* object;
        Component* component;
        double due;
    };
    std::vector<DestroyRequest> destroyQueue_;
    struct Timer {
        Component* owner;
        std::function<void()> fn;
        double due;
        bool cancelled;
    };
    std::vector<Timer> timers_;
};

}  // namespace engine
