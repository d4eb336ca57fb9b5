#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace engine {

class Component;
class Scene;

class GameObject {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    std::string layer = "Default";
    Transform* const transform;

    Scene* scene() const { return scene_; }
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // Activating runs pending Awakes of the now-active subtree.
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }
    bool destroyRequested() const { return destroyRequested_; }
    // For Handle<GameObject>: the slot this object holds until it is deleted.
    HandleSlots::Id handleId() const { return handleId_; }

    // Adds a component; Awake runs at once when the object is active.
    Component* AddComponent(std::unique_ptr<Component> component);
    Component* AddComponent(const std::string& typeName);
    template <class T> T* AddComponent() {
        return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T())));
    }

    // Lookups by type are remembered per object until its components change.
    template <class T> T* GetComponent() const {
        const std::vector<void*>& all = Lookup<T>();
        return all.empty() ? nullptr : static_cast<T*>(all.front());
    }
    template <class T> std::vector<T*> GetComponents() const {
        const std::vector<void*>& all = Lookup<T>();
        std::vector<T*> out;
        out.reserve(all.size());
        for (void* p : all) out.push_back(static_cast<T*>(p));
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* c : transform->children())
            if (auto* t = c->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->transform->parent() ? g->transform->parent()->gameObject : nullptr)
            if (auto* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* GetComponentByTypeName(const std::string& typeName) const;

    // Active object by name, or by child path "A/B/C" whose first segment is a root object.
    static GameObject* Find(const std::string& nameOrPath);
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    // "Root/Child/..." from the scene root down to this object.
    std::string Path() const;
    int RootIndex() const;

    // One address per type, the key of the lookup caches.
    template <class T> static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }
    // Changes with every change of an active flag, a parent, or the set of objects.
    static uint64_t HierarchyVersion();
    // Changes whenever a component is added to or removed from any object.
    static uint64_t ComponentsVersion();

private:
    friend class Transform;
    friend class Scene;
    // Every component that is a T, in order (as T*, type-erased).
    template <class T> const std::vector<void*>& Lookup() const {
        const void* key = TypeKey<T>();
        for (const TypeLookup& l : lookups_)
            if (l.key == key) return l.found;
        TypeLookup l{key, {}};
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) l.found.push_back(t);
        lookups_.push_back(std::move(l));
        return lookups_.back().found;
    }
    struct TypeLookup {
        const void* key;
        std::vector<void*> found;
    };
    // Called whenever components_ changes.
    void ComponentsChanged();
    // Called whenever an active flag or a parent changes anywhere.
    static void HierarchyChanged();
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* c : transform->children()) c->gameObject->CollectInChildren<T>(out, includeInactive);
    }
    void OnParentChanged(bool wasRoot);
    Scene* scene_;
    HandleSlots::Id handleId_ = HandleSlots::Take();
    Transform transform_;
    bool active_ = true;
    bool destroyRequested_ = false;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::vector<TypeLookup> lookups_;
    // activeInHierarchy as of hierarchy version activeVersion_.
    mutable bool activeCached_ = false;
    mutable uint64_t activeVersion_ = 0;
};

// Creates an empty object at the root of the active scene.
GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);

// Destruction happens at the end of the frame in which the delay has run out.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);

// Creates the template's objects (root named template name + "(Clone)") and
// runs their Awakes at once. Nothing, and a log line, when the template is missing.
GameObject* Instantiate(const std::string& templatePath);
GameObject* Instantiate(const std::string& templatePath, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const std::string& templatePath, Transform* parent);

}  // namespace engine
