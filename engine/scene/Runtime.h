#pragma once
// The running game: the active scene, the services (physics, rendering, audio,
// UI events...) and the frame. engine/scene/Frame.cpp is the frame, in order.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/scene/Scene.h"

namespace engine {

// A subsystem hooked into the frame. Every hook is optional.
class Service {
public:
    virtual ~Service() = default;
    virtual const char* Name() const = 0;
    virtual void BeginFrame() {}                  // step 1: gather input
    virtual void FixedStep(float dt) {}           // step 3: after FixedUpdate of all; contacts after the step
    virtual void AfterUpdate() {}                 // after LateUpdate (UI layout, audio volumes)
    virtual void Render() {}                      // step 9
    virtual void GuiBegin() {}                    // step 10: before OnGUI of all
    virtual void GuiEnd() {}                      // step 10: after OnGUI of all
    virtual void EndFrame() {}                    // after destruction
    virtual void SceneUnloading(Scene& scene) {}  // before the old scene is torn down
    virtual void SceneLoaded(Scene& scene) {}     // objects created, before Awakes
};

class Runtime {
public:
    explicit Runtime(bool headless = true);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The running game; nullptr when there is none.
    static Runtime* Current();
    // The one way to reach a service: the running game's service of type T,
    // or nullptr without a running game or without that service.
    template <class T> static T* CurrentService() {
        Runtime* rt = Current();
        return rt ? rt->GetService<T>() : nullptr;
    }

    bool headless() const { return headless_; }
    Scene& scene() { return *scene_; }
    bool HasScene() const { return scene_ != nullptr; }

    // Replaces the scene at once (start-up and tests). Runs every Awake.
    void LoadSceneNow(const std::string& name);
    // Takes effect after the current frame.
    void RequestLoad(const std::string& name) { pendingLoad_ = name; }
    const std::string& pendingLoad() const { return pendingLoad_; }

    // One frame: dt is the real time since the last frame (fixed in headless runs).
    void StepFrame(float unscaledDt);
    long frame() const { return frame_; }

    Service* AddService(std::unique_ptr<Service> service);
    // A lookup by type, remembered until the set of services changes: UI and
    // physics ask for their service many times a frame.
    template <class T> T* GetService() const {
        const size_t id = ServiceTypeId<T>();
        if (id < found_.size() && found_[id].known) return static_cast<T*>(found_[id].service);
        T* t = nullptr;
        for (auto& s : services_)
            if ((t = dynamic_cast<T*>(s.get()))) break;
        if (id >= found_.size()) found_.resize(id + 1);
        found_[id] = {true, t};
        return t;
    }

    // Services that register themselves (physics, audio, ...) are created by
    // this, in the order of their ranks (ServiceRank), whatever order the
    // registrations ran in. A name registered twice is logged and built once.
    using ServiceFactory = std::function<std::unique_ptr<Service>(Runtime&)>;
    static bool RegisterServiceFactory(const char* name, int rank, ServiceFactory factory);
    void CreateRegisteredServices();

    // Called during the render step when a window exists.
    std::function<void()> onRender;

private:
    struct Found {
        bool known = false;
        Service* service = nullptr;  // what a lookup of that type gave
    };
    static size_t NextServiceTypeId();
    template <class T> static size_t ServiceTypeId() {
        static const size_t id = NextServiceTypeId();
        return id;
    }

    void PerformLoad(std::string name);
    void FixedSteps();

    bool headless_;
    std::unique_ptr<Scene> scene_;
    std::vector<std::unique_ptr<Service>> services_;
    mutable std::vector<Found> found_;  // by service type id; cleared when services_ changes
    std::string pendingLoad_;
    double fixedAccumulator_ = 0.0;
    long frame_ = 0;
};

// The place of every registered service. Services are created in rank order,
// each frame step calls its hooks in that order, and they end in reverse (a
// later service may use an earlier one while it ends). Where two services
// share a hook it decides: audio volumes before UI layout after LateUpdate,
// physics before the event system when a scene unloads, every engine service
// before the game's. Equal ranks go by name. These ranks keep the order the
// services ran in when it was decided by link order. Main thread only.
namespace ServiceRank {
constexpr int Ads = 100;          // no frame hooks; ends last
constexpr int Audio = 200;        // after LateUpdate: sources' volumes and play state
constexpr int Gui = 300;          // step 10: the GUI pass
constexpr int Physics = 400;      // step 3: the physics step and contact reports
constexpr int Render = 500;       // step 9: cameras, then canvases
constexpr int Events = 600;       // step 1: pointer routing; after LateUpdate: UI layout
constexpr int Game = 1000;        // services of the game, after every engine one
}  // namespace ServiceRank

#define GALLEYS_CONCAT_(a, b) a##b
#define GALLEYS_CONCAT(a, b) GALLEYS_CONCAT_(a, b)
// Registers a service type that every runtime creates, at its rank.
#define REGISTER_SERVICE(Type, rank)                                                                  \
    static const bool GALLEYS_CONCAT(service_registered_, __LINE__) =                                 \
        ::engine::Runtime::RegisterServiceFactory(#Type, rank, [](::engine::Runtime& rt) {           \
            return std::unique_ptr<::engine::Service>(new Type(rt));                                  \
        })

}  // namespace engine
