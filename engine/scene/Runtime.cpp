#include "engine/scene/Runtime.h"

#include <atomic>
#include <map>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"

namespace engine {
namespace {
struct Running {
    Runtime* runtime = nullptr;
};
Runtime*& TheCurrent() { return Context::Get().State<Running>().runtime; }

std::vector<std::pair<std::string, Runtime::ServiceFactory>>& Factories() {
    static std::vector<std::pair<std::string, Runtime::ServiceFactory>> f;
    return f;
}
}  // namespace

Runtime::Runtime(bool headless) : headless_(headless) {
    TheCurrent() = this;
    Time::Reset();
    scene_ = std::make_unique<Scene>("");
}

Runtime::~Runtime() {
    if (scene_) {
        for (auto& s : services_) s->SceneUnloading(*scene_);
        scene_->UnloadAll();
        scene_.reset();
    }
    // Later services may depend on earlier ones. A service that ends can no
    // longer be found, not even by its own destructor's calls.
    while (!services_.empty()) {
        found_.clear();
        std::unique_ptr<Service> last = std::move(services_.back());
        services_.pop_back();
        last.reset();
    }
    found_.clear();
    if (TheCurrent() == this) TheCurrent() = nullptr;
}

Runtime* Runtime::Current() { return TheCurrent(); }

size_t Runtime::NextServiceTypeId() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1);
}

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
            if (auto s = f(*this)) {
                services_.push_back(std::move(s));
                found_.clear();
            }
    }
}

Service* Runtime::AddService(std::unique_ptr<Service> service) {
    services_.push_back(std::move(service));
    found_.clear();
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
