#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Transform.h"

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

    // Adds a component; Awake runs at once when the object is active.
    Component* AddComponent(std::unique_ptr<Component> component);
    Component* AddComponent(const std::string& typeName);
    template <class T> T* AddComponent() {
        return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T())));
    }

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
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

private:
    friend class Transform;
    friend class Scene;
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* c : transform->children()) c->gameObject->CollectInChildren<T>(out, includeInactive);
    }
    void OnParentChanged(bool wasRoot);
    Scene* scene_;
    Transform transform_;
    bool active_ = true;
    bool destroyRequested_ = false;
    std::vector<std::unique_ptr<Component>> components_;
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
