/*
 * Owns a scene's objects and drives the lives of their components: Awake, Start, frame calls,
 * timers and deletion. A registered component awakens at once if its object is active, or at the
 * end of the batch, and is started by a later RunPendingStarts; ForEachActive reaches it only
 * after that. Destroy requests wait for ProcessDestroyed, which runs the OnDestroy handlers, then
 * takes the dead pointers out of the scene's lists, and only then frees anything. Handlers may add
 * components, timers or requests, which is why many loops here use a copy or an index.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

// Calls no OnDestroy; UnloadAll does that and has to run first. All components are freed while
// every object still exists.
Scene::~Scene() {
    // Components may hold pointers to each other; drop them before the objects.
    components_.clear();
    typeLookups_.clear();
    for (auto& o : objects_) {
        o->components_.clear();
        o->ComponentsChanged();
    }
    objects_.clear();
}

GameObject* Scene::CreateObject(const std::string& name, Transform* parent) {
    objects_.push_back(std::make_unique<GameObject>(this, name));
    GameObject* go = objects_.back().get();
    GameObject::HierarchyChanged();
    if (parent) {
        // Both sides of the link are written directly, without OnParentChanged: a new object has
        // no components to awaken.
        go->transform_.parent_ = parent;
        parent->children_.push_back(go->transform);
    } else {
        roots_.push_back(go);
    }
    return go;
}

void Scene::BeginBatch() { ++batchDepth_; }

void Scene::EndBatch() {
    // Batches nest, and only the outermost end runs the Awakes.
    if (--batchDepth_ > 0) return;
    std::vector<Component*> list;
    // The list is taken first because an Awake may open a batch of its own. Components on inactive
    // objects are dropped here and awaken when SetActive reaches them.
    list.swap(batchAwake_);
    for (Component* c : list)
        if (!c->destroyed_ && c->gameObject->activeInHierarchy()) Awaken(c);
}

void Scene::RegisterComponent(Component* c) {
    components_.push_back(c);
    typeLookups_.clear();
    // Queued for Start even when inactive; RunPendingStarts holds it back until it is ready.
    pendingStart_.push_back(c);
    if (batchDepth_ > 0) batchAwake_.push_back(c);
    else if (c->gameObject->activeInHierarchy()) Awaken(c);
}

void Scene::Awaken(Component* c) {
    if (c->awoken_) return;
    // Set before the call, so an Awake that reactivates its own object does not run twice. An
    // Awake that throws is not retried.
    c->awoken_ = true;
    Guard(c, "Awake", [c] { c->Awake(); });
}

void Scene::AwakenSubtree(GameObject* go) {
    if (batchDepth_ > 0) {
        for (auto& c : go->components_) batchAwake_.push_back(c.get());
    } else {
        // Copy: an Awake may add components to this object.
        std::vector<Component*> list;
        for (auto& c : go->components_) list.push_back(c.get());
        for (Component* c : list)
            if (!c->destroyed_) Awaken(c);
    }
    // Copied because an Awake may add or move children. An inactive child ends the descent, and
    // its subtree waits for its own activation.
    std::vector<Transform*> children = go->transform->children();
    for (Transform* t : children)
        if (t->gameObject->activeSelf()) AwakenSubtree(t->gameObject);
}

// Stops an exception at the component that threw it, so the others still get their call.
void Scene::Guard(Component* c, const char* step, const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(c->TypeName() + "." + step + " on \"" + c->gameObject->Path() + "\": " + e.what());
    } catch (...) {
        Log::Error(c->TypeName() + "." + step + " on \"" + c->gameObject->Path() + "\": unknown exception");
    }
}

void Scene::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> list;
    // Starts may add components, which land in the emptied member list and wait for the next call.
    list.swap(pendingStart_);
    std::vector<Component*> keep;
    for (size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        if (c->destroyed_ || c->started_) continue;
        if (c->awoken_ && c->enabled && c->gameObject->activeInHierarchy()) {
            c->started_ = true;
            Guard(c, "Start", [c] { c->Start(); });
        } else {
            // Not awoken, disabled or inactive: it keeps its place ahead of newer components and
            // is tried again next time.
            keep.push_back(c);
        }
    }
    // Components created by these Starts were appended meanwhile.
    keep.insert(keep.end(), pendingStart_.begin(), pendingStart_.end());
    pendingStart_.swap(keep);
}

void Scene::ForEachActive(const std::function<void(Component*)>& call, const char* step) {
    // The count is fixed up front, so components added during the pass are left for the next one.
    // Indexing survives the vector growing, and the flags are read just before each call, so a
    // component disabled earlier in the pass is skipped.
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c->destroyed_ || !c->started_ || !c->enabled || !c->gameObject->activeInHierarchy()) continue;
        Guard(c, step, [&] { call(c); });
    }
}

void Scene::AddTimer(Component* owner, std::function<void()> fn, float delay) {
    // A negative delay counts as zero. At time 10 a delay of 2.5 is due at 12.5.
    timers_.push_back({owner, std::move(fn), Time::time + std::max(0.0f, delay), false});
}

// Only marks the timers, since erasing would shift entries while RunTimers walks them by index.
void Scene::CancelTimers(Component* owner) {
    for (auto& t : timers_)
        if (t.owner == owner) t.cancelled = true;
}

void Scene::RunTimers() {
    // The size is read on each turn, so a timer added by a callback without delay still runs in
    // this pass.
    for (size_t i = 0; i < timers_.size(); ++i) {
        if (timers_[i].cancelled || timers_[i].due > Time::time + 1e-9) continue;
        timers_[i].cancelled = true;
        Component* owner = timers_[i].owner;
        auto fn = timers_[i].fn;  // the vector may grow during the call
        // A disabled or inactive owner still gets its timers; only a destroyed one does not.
        if (!owner->destroyed_) Guard(owner, "Invoke", fn);
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.cancelled; }),
                  timers_.end());
}

void Scene::RequestDestroy(GameObject* object, float delay) {
    // Without a delay the object reports destroyRequested() at once, though it lives on until
    // ProcessDestroyed. Its children are marked there.
    if (delay <= 0.0f) object->destroyRequested_ = true;
    destroyQueue_.push_back({object, nullptr, Time::time + std::max(0.0f, delay)});
}

void Scene::RequestDestroy(Component* component, float delay) {
    destroyQueue_.push_back({nullptr, component, Time::time + std::max(0.0f, delay)});
}

void Scene::ProcessDestroyed() {
    if (destroyQueue_.empty()) return;
    std::unordered_set<GameObject*> deadObjects;
    std::unordered_set<Component*> deadComponents;
    std::vector<DestroyRequest> later;
    // OnDestroy handlers may request more; loop until nothing due is left.
    for (int round = 0; round < 8 && !destroyQueue_.empty(); ++round) {
        std::vector<DestroyRequest> queue;
        // Requests made by handlers go into the emptied queue and are taken by the next round.
        // After eight rounds the rest waits for the next call.
        queue.swap(destroyQueue_);
        for (auto& r : queue) {
            if (r.due > Time::time + 1e-9) {
                // Kept outside the queue, or a request not yet due would use up the rounds.
                later.push_back(r);
                continue;
            }
            if (r.object) {
                // Requested twice, or already taken with a parent: after a request for A, one for
                // its child B finds B dead.
                if (deadObjects.count(r.object)) continue;
                std::vector<GameObject*> subtree;
                CollectHierarchy(r.object, subtree);
                for (GameObject* g : subtree) {
                    deadObjects.insert(g);
                    g->destroyRequested_ = true;
                    for (auto& c : g->components_) {
                        // Already handled by its own request or with a child destroyed earlier, so
                        // OnDestroy is not repeated.
                        if (c->destroyed_) continue;
                        c->destroyed_ = true;
                        deadComponents.insert(c.get());
                        if (c->awoken_) Guard(c.get(), "OnDestroy", [&c] { c->OnDestroy(); });
                    }
                }
            } else if (r.component) {
                if (deadComponents.count(r.component) || deadObjects.count(r.component->gameObject)) continue;
                Component* c = r.component;
                c->destroyed_ = true;
                deadComponents.insert(c);
                if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
            }
        }
    }
    destroyQueue_.insert(destroyQueue_.end(), later.begin(), later.end());
    if (deadComponents.empty() && deadObjects.empty()) return;

    // Nothing has been freed up to here. The lists are purged first, so none of them keeps a
    // pointer to a deleted component.
    auto dead = [&](Component* c) { return deadComponents.count(c) > 0; };
    components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
    typeLookups_.clear();
    GameObject::HierarchyChanged();
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead), pendingStart_.end());
    batchAwake_.erase(std::remove_if(batchAwake_.begin(), batchAwake_.end(), dead), batchAwake_.end());
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return dead(t.owner); }),
                  timers_.end());
    // Also drops delayed requests for targets that died now, which would otherwise point at freed
    // memory when due.
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [&](const DestroyRequest& r) {
                                           return (r.object && deadObjects.count(r.object)) ||
                                                  (r.component && dead(r.component));
                                       }),
                        destroyQueue_.end());

    // Lone components first: their objects live on.
    for (Component* c : deadComponents) {
        GameObject* g = c->gameObject;
        // deadComponents also holds those of dead objects, which are freed with their objects
        // below.
        if (deadObjects.count(g)) continue;
        auto& list = g->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
        g->ComponentsChanged();
    }
    for (GameObject* g : deadObjects) {
        // Only the top of a dead subtree is detached, as its parent lives on; links between dead
        // objects vanish with them.
        if (Transform* p = g->transform->parent(); p && !deadObjects.count(p->gameObject)) g->transform_.DetachFromParent();
    }
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), [&](GameObject* g) { return deadObjects.count(g) > 0; }),
                 roots_.end());
    for (auto& o : objects_)
        if (deadObjects.count(o.get())) {
            // Components of all dead objects go before the first object does, so their destructors
            // still find the objects.
            o->components_.clear();
            o->ComponentsChanged();
        }
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [&](auto& o) { return deadObjects.count(o.get()) > 0; }),
                   objects_.end());
}

// Runs OnDestroy for what was awoken but frees nothing; the destructor does. The queues are
// cleared last, which also discards what the handlers added.
void Scene::UnloadAll() {
    for (Component* c : components_) {
        if (c->destroyed_) continue;
        c->destroyed_ = true;
        if (c->awoken_) Guard(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    timers_.clear();
    destroyQueue_.clear();
    pendingStart_.clear();
}

void Scene::CollectHierarchy(GameObject* go, std::vector<GameObject*>& out) const {
    out.push_back(go);
    for (Transform* c : go->transform->children()) CollectHierarchy(c->gameObject, out);
}

// Returns a copy, for callers that change the hierarchy while walking it.
std::vector<GameObject*> Scene::AllObjectsInHierarchyOrder() const { return HierarchyOrder(); }

// Roots in order, each followed by its subtree. The reference shows new contents after the next
// rebuild, which a change in the hierarchy brings about.
const std::vector<GameObject*>& Scene::HierarchyOrder() const {
    if (orderVersion_ != GameObject::HierarchyVersion()) {
        orderCache_.clear();
        orderCache_.reserve(objects_.size());
        for (GameObject* r : roots_) CollectHierarchy(r, orderCache_);
        orderVersion_ = GameObject::HierarchyVersion();
    }
    return orderCache_;
}

}  // namespace engine
