/*
 * Implements scene objects: active state, components, lookups by name or tag, and the free
 * functions that create and destroy objects in the running scene. An object owns its components,
 * but the scene lists them too and runs their Awakes, so adding a component or activating an
 * object ends in a call to the scene. Two global counters replace notifications: a change bumps
 * one, and a cached answer is used only while its stored version still matches. Destruction is
 * only requested here; the scene carries it out later.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <functional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

// Only the address of transform_ is taken before that member is constructed. The object is in no
// list yet; Scene::CreateObject links it to a parent or the roots.
GameObject::GameObject(Scene* scene, std::string n)
    : name(std::move(n)), transform(&transform_), scene_(scene), transform_(this) {}

GameObject::~GameObject() { HandleSlots::Release(handleId_); }

namespace {
// Bumped by every change of an active flag or a parent; cached answers of
// older versions are recomputed (versions start at 1, so a new object has none).
uint64_t g_hierarchyVersion = 1;
// Bumped whenever an object gains or loses a component.
uint64_t g_componentsVersion = 1;
}  // namespace

void GameObject::HierarchyChanged() { ++g_hierarchyVersion; }
uint64_t GameObject::HierarchyVersion() { return g_hierarchyVersion; }

// lookups_ holds raw component pointers, so a stale entry could hand out a deleted component.
void GameObject::ComponentsChanged() {
    lookups_.clear();
    ++g_componentsVersion;
}
uint64_t GameObject::ComponentsVersion() { return g_componentsVersion; }

// True only if this object and all its ancestors have their own flag set. The recursion leaves an
// answer in each ancestor it visits, so a sibling asked next stops at the shared parent.
bool GameObject::activeInHierarchy() const {
    if (activeVersion_ == g_hierarchyVersion) return activeCached_;
    bool active = active_;
    if (active)
        if (Transform* p = transform->parent()) active = p->gameObject->activeInHierarchy();
    activeCached_ = active;
    activeVersion_ = g_hierarchyVersion;
    return active;
}

void GameObject::SetActive(bool value) {
    if (active_ == value) return;
    active_ = value;
    // The version must move before activeInHierarchy() is asked, or the cached false would come
    // back. Under an inactive parent nothing awakens yet; activating that parent reaches this
    // object through AwakenSubtree.
    HierarchyChanged();
    if (value && activeInHierarchy()) scene_->AwakenSubtree(this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    // The owner, the type name and the cleared lookups must be in place before RegisterComponent,
    // which may run Awake before it returns.
    c->gameObject = this;
    if (c->typeName_.empty()) c->typeName_ = ComponentRegistry::NameOf(*c);
    components_.push_back(std::move(component));
    ComponentsChanged();
    scene_->RegisterComponent(c);
    return c;
}

Component* GameObject::AddComponent(const std::string& typeName) {
    auto c = ComponentRegistry::Create(typeName);
    if (!c) {
        Log::Error("unknown component type \"" + typeName + "\" on \"" + name + "\"");
        return nullptr;
    }
    return AddComponent(std::move(c));
}

Component* GameObject::GetComponentByTypeName(const std::string& typeName) const {
    for (auto& c : components_)
        if (c->TypeName() == typeName) return c.get();
    return nullptr;
}

int GameObject::RootIndex() const {
    auto& roots = scene_->roots_;
    auto it = std::find(roots.begin(), roots.end(), this);
    return it == roots.end() ? -1 : static_cast<int>(it - roots.begin());
}

// Expects the new parent to be set already. A root that stays a root moves to the end of the list.
// Leaving an inactive parent can make components active for the first time; those already awoken
// are skipped by Awaken.
void GameObject::OnParentChanged(bool wasRoot) {
    auto& roots = scene_->roots_;
    if (wasRoot) roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    if (!transform_.parent()) roots.push_back(this);
    if (activeInHierarchy()) scene_->AwakenSubtree(this);
}

std::string GameObject::Path() const {
    std::string p = name;
    for (Transform* t = transform->parent(); t; t = t->parent()) p = t->gameObject->name + "/" + p;
    return p;
}

namespace {
Scene* ActiveScene() {
    Runtime* rt = Runtime::Current();
    return rt && rt->HasScene() ? &rt->scene() : nullptr;
}

// Depth first, parents before children. An inactive object hides its whole subtree, so checking
// activeSelf on the way down from a root is enough.
GameObject* FindByName(GameObject* go, const std::string& name) {
    if (!go->activeSelf()) return nullptr;
    if (go->name == name) return go;
    for (Transform* c : go->transform->children())
        if (GameObject* f = FindByName(c->gameObject, name)) return f;
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) {
    Scene* s = ActiveScene();
    if (!s || nameOrPath.empty()) return nullptr;
    auto slash = nameOrPath.find('/');
    if (slash == std::string::npos) {
        for (GameObject* r : s->roots())
            if (GameObject* f = FindByName(r, nameOrPath)) return f;
        return nullptr;
    }
    std::vector<std::string> segments;
    std::string seg;
    std::istringstream ss(nameOrPath);
    while (std::getline(ss, seg, '/'))
        if (!seg.empty()) segments.push_back(seg);
    // Siblings may share a name (list items); the first active full match wins.
    std::function<GameObject*(GameObject*, size_t)> walk = [&](GameObject* g, size_t i) -> GameObject* {
        if (!g->activeSelf() || g->name != segments[i]) return nullptr;
        // For "A/B", the root A matches at i = 0 and its child B at i = 1, where i + 1 reaches the
        // size 2 and B is returned.
        if (i + 1 == segments.size()) return g;
        for (Transform* c : g->transform->children())
            if (GameObject* f = walk(c->gameObject, i + 1)) return f;
        return nullptr;
    };
    for (GameObject* r : s->roots())
        if (GameObject* f = walk(r, 0)) return f;
    return nullptr;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    Scene* s = ActiveScene();
    if (!s) return nullptr;
    // Only the order is cached; tags and active state are read on each call, so a changed tag
    // counts at once.
    for (GameObject* g : s->HierarchyOrder())
        if (g->tag == tag && g->activeInHierarchy()) return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    Scene* s = ActiveScene();
    if (!s) return out;
    for (GameObject* g : s->HierarchyOrder())
        if (g->tag == tag && g->activeInHierarchy()) out.push_back(g);
    return out;
}

GameObject* CreateGameObject(const std::string& name, Transform* parent) {
    Scene* s = ActiveScene();
    if (!s) return nullptr;
    return s->CreateObject(name, parent);
}

void Destroy(GameObject* object, float delay) {
    // Uses the object's own scene, not the active one. The pointer stays valid until that scene's
    // ProcessDestroyed handles the request.
    if (object) object->scene()->RequestDestroy(object, delay);
}

void Destroy(Component* component, float delay) {
    if (component) component->gameObject->scene()->RequestDestroy(component, delay);
}

namespace {
// Builds the template as one batch, so every object exists before any Awake.
GameObject* InstantiateWith(const std::string& templatePath, Transform* parent,
                            const std::function<void(GameObject*)>& place) {
    Scene* s = ActiveScene();
    if (!s) return nullptr;
    s->BeginBatch();
    GameObject* root = SceneLoader::BuildTemplate(*s, templatePath, parent);
    if (root) {
        auto slash = templatePath.rfind('/');
        // "ui/Button" becomes "Button(Clone)". Name and placement are set inside the batch, so the
        // Awakes see the final values.
        root->name = (slash == std::string::npos ? templatePath : templatePath.substr(slash + 1)) + "(Clone)";
        if (place) place(root);
    }
    // Also reached when the build gave nothing, to keep the batch depth balanced. Inside an outer
    // batch the Awakes wait for that one to end.
    s->EndBatch();
    return root;
}
}  // namespace

GameObject* Instantiate(const std::string& templatePath, Transform* parent) {
    return InstantiateWith(templatePath, parent, nullptr);
}

GameObject* Instantiate(const std::string& templatePath) { return Instantiate(templatePath, nullptr); }

GameObject* Instantiate(const std::string& templatePath, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return InstantiateWith(templatePath, parent, [&](GameObject* root) {
        root->transform->SetPosition(position);
        root->transform->SetRotation(rotation);
    });
}

}  // namespace engine
