#include "engine/scene/Runtime.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
Runtime* g_current = nullptr;

std::vector<std::pair<std::string, Runtime::ServiceFactory>>& Factories() {
    static std::vector<std::pair<std::string, Runtime::ServiceFactory>> f;
    return f;
}
}  // namespace

Runtime::Runtime(bool headless) : headless_(headless) {
    g_current = this;
    Time::Reset();
    scene_ = std::make_unique<Scene>("");
}

Runtime::~Runtime() {
    if (scene_) {
        for (auto& s : services_) s->SceneUnloading(*scene_);
        scene_->UnloadAll();
        scene_.reset();
    }
    // Later services may depend on earlier ones.
    while (!services_.empty()) services_.pop_back();
    if (g_current == this) g_current = nullptr;
}

Runtime* Runtime::Current() { return g_current; }

bool Runtime::RegisterServiceFactory(const char* name, ServiceFactory factory) {
    Factories().emplace_back(name, std::move(factory));
    return true;
}

void Runtime::CreateRegisteredServices() {
    for (auto& [name, f] : Factories()) {
        bool have = false;
        for (auto& s : services_)
            if (name == s->Name()) have = true;
        if (!have)
            if (auto s = f(*this)) services_.push_back(std::move(s));
    }
}

Service* Runtime::AddService(std::unique_ptr<Service> service) {
    services_.push_back(std::move(service));
    return services_.back().get();
}

void Runtime::LoadSceneNow(const std::string& name) { PerformLoad(name); }

// By value: the name may be pendingLoad_ itself, which is cleared here.
void Runtime::PerformLoad(std::string name) {
    pendingLoad_.clear();
    if (scene_) {
        for (auto& s : services_) s->SceneUnloading(*scene_);
        scene_->UnloadAll();
        scene_.reset();
    }
    scene_ = std::make_unique<Scene>(name);
    scene_->BeginBatch();
    bool ok = SceneLoader::LoadInto(*scene_, name);
    for (auto& s : services_) s->SceneLoaded(*scene_);
    scene_->EndBatch();
    fixedAccumulator_ = 0.0;
    if (ok) Log::Info("scene loaded: " + name);
}

}  // namespace engine
