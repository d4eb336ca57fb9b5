#pragma once
// Base of every behaviour. The engine turns its steps into these calls:
// Awake when created on an active object (even if disabled), Start once before
// the first Update the first time it is enabled, then Update / LateUpdate /
// FixedUpdate / OnGUI while enabled and active. Contact and trigger reports
// reach every component of the object, enabled or not.
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/GameObject.h"

namespace engine {

class Collider;
struct Collision;
class Settings;

class Component {
public:
    Component() = default;
    virtual ~Component() { HandleSlots::Release(handleId_); }
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject = nullptr;
    // Switched off: no Update, LateUpdate, FixedUpdate or OnGUI (and no Start yet).
    bool enabled = true;

    Transform* transform() const { return gameObject->transform; }
    bool isActiveAndEnabled() const { return enabled && gameObject->activeInHierarchy(); }
    const std::string& TypeName() const { return typeName_; }
    bool started() const { return started_; }
    bool destroyed() const { return destroyed_; }
    // For Handle<T>: the slot this component holds until it is deleted.
    HandleSlots::Id handleId() const { return handleId_; }

    template <class T> T* GetComponent() const { return gameObject->GetComponent<T>(); }

    // Calls fn after `delay` seconds of game time (during the timers step).
    void Invoke(std::function<void()> fn, float delay);
    void CancelInvoke();

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnGUI() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnDestroy() {}

    // Reads settings written in a scene or template entry.
    virtual void Deserialize(const Settings&) {}
    // Adds fields to this object's entry in a scene dump ("text", "canvasEnabled").
    virtual void DumpExtra(nlohmann::json&) const {}
    // A scripted click on this object's path; true when the component took it.
    // A component that takes clicks but refused this one says why in `refusal`.
    virtual bool OnScriptedClick(std::string& /*refusal*/) { return false; }

private:
    friend class GameObject;
    friend class Scene;
    friend class ComponentRegistry;
    std::string typeName_;
    HandleSlots::Id handleId_ = HandleSlots::Take();
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
};

}  // namespace engine
