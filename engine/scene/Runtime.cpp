/*
 * Starts and ends a running game, builds its services and replaces its scene. Factories registered
 * by static initialisers wait in a list until CreateRegisteredServices runs them by rank;
 * services_ keeps the creation order, which the scene hooks follow and the destructor reverses.
 * Each change of services_ clears found_, the lookup cache. On a load, services hear of the
 * unloading before the old scene's OnDestroy calls, and of the new scene before its Awakes.
 */
#include "engine/scene/Runtime.h"

#include <algorithm>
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

struct Registered {
    std::string name;
    int rank;
    Runtime::ServiceFactory factory;
};
// Filled by static initialisers, so never reset.
std::vector<Registered>& Factories() {
    static std::vector<Registered> f;
    return f;
}
}  // namespace

Runtime::Runtime(bool headless) : headless_(headless) {
    TheCurrent() = this;
    Time::Reset();
    Time::fixedStep = headless;
    // An empty, nameless scene makes scene() usable before the first load.
    scene_ = std::make_unique<Scene>("");
}

Runtime::~Runtime() {
    // The scene goes before the services, so OnDestroy handlers can still reach them.
    if (scene_) {
        for (auto& s : services_) s->SceneUnloading(*scene_);
        scene_->UnloadAll();
        scene_.reset();
    }
    // Later services may depend on earlier ones. A service that ends can no
    // longer be found, not even by its own destructor's calls.
    while (!services_.empty()) {
        // Cleared on every turn, because a destructor's lookup may have cached a service that ends
        // next.
        found_.clear();
        std::unique_ptr<Service> last = std::move(services_.back());
        services_.pop_back();
        last.reset();
    }
    found_.clear();
    // A runtime made later may have taken the place; it is left alone.
    if (TheCurrent() == this) TheCurrent() = nullptr;
}

Runtime* Runtime::Current() { return TheCurrent(); }

size_t Runtime::NextServiceTypeId() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1);
}

bool Runtime::RegisterServiceFactory(const char* name, int rank, ServiceFactory factory) {
    Factories().push_back({name, rank, std::move(factory)});
    return true;
}

void Runtime::CreateRegisteredServices() {
    std::vector<const Registered*> order;
    for (const Registered& r : Factories()) order.push_back(&r);
    std::sort(order.begin(), order.end(), [](const Registered* a, const Registered* b) {
        return a->rank != b->rank ? a->rank < b->rank : a->name < b->name;
    });
    for (size_t i = 0; i < order.size(); ++i) {
        const Registered& r = *order[i];
        bool twice = false;
        // The list is sorted, so of two entries with one name the lower rank wins: ranks 200 and
        // 400 give one service, built at 200.
        for (size_t j = 0; j < i; ++j) twice = twice || order[j]->name == r.name;
        if (twice) {
            Log::Error("service " + r.name + " is registered twice; it is built once");
            continue;
        }
        bool have = false;
        for (auto& s : services_)
            if (r.name == s->Name()) have = true;
        if (!have)
            if (auto s = r.factory(*this)) {
                // Added at once, so factories that run later can find this service through the
                // runtime.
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
    // Fixed-step time left over from the old scene is not carried into the new one.
    fixedAccumulator_ = 0.0;
    if (ok) Log::Info("scene loaded: " + name);
}

}  // namespace engine
