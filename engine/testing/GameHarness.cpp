/*
 * Sets up the whole engine for one test, then turns each player action into queued input followed
 * by stepped frames, so its effect can be checked once the call returns. PointerDown, PointerMove
 * and PointerUp only queue, so the caller must Step before the game sees them. The engine context
 * is shared by the whole process and is reset at both ends of a harness's life, so two harnesses
 * must not be alive at once.
 */
#include "engine/testing/GameHarness.h"

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneDump.h"
#include "engine/store/PersistentStore.h"
#include "engine/input/Gamepad.h"
#include "engine/script/ScriptRunner.h"
#include "engine/time/Time.h"

namespace engine::testing {
using script::ClickObject;
using script::FromTopLeft;
using script::QueueTap;

std::string GameHarness::GameContentRoot() { return std::string(GALLEYS_SOURCE_DIR) + "/content"; }

GameHarness::GameHarness(HarnessOptions options) : options_(std::move(options)) {
    namespace fs = std::filesystem;
    std::string tmpl = (fs::temp_directory_path() / "galleys-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in the buffer itself, which is why tmpl must be a writable
    // string.
    if (char* d = mkdtemp(tmpl.data())) temp_ = d;
    // A store path given by the caller can lie outside temp_ and so outlive this harness, letting
    // a second one open the same save.
    store_ = options_.storePath.empty() ? temp_ + "/prefs.sqlite" : options_.storePath;
    // Every game starts from fresh engine state: input, store, platform
    // settings, resource root and every content cache.
    Context::Get().Reset();
    Resources::SetContentRoot(options_.contentRoot.empty() ? GameContentRoot() : options_.contentRoot);
    // Fixture folders link to the game's own templates.
    Resources::AllowLinksInto(GameContentRoot());
    Platform::SetDataPath(temp_ + "/data");
    Platform::SetDeviceLanguage(options_.deviceLanguage);
    Platform::SetReachability(options_.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                              : NetworkReachability::NotReachable);
    Random::SetRunSeed(options_.seed);
    Random::InitState(options_.seed);
    Screen::width = options_.width;
    Screen::height = options_.height;
    // Opened before the runtime exists, so services that read keys while being created see this
    // store.
    PersistentStore::Open(store_);
    runtime_ = std::make_unique<Runtime>(true);
    if (options_.createServices) runtime_->CreateRegisteredServices();
}

GameHarness::~GameHarness() {
    // The runtime goes first, while the context is still filled, and the folder last, since the
    // default store file lies in it.
    runtime_.reset();
    Context::Get().Reset();
    std::error_code ec;
    if (!temp_.empty()) std::filesystem::remove_all(temp_, ec);
}

void GameHarness::LoadScene(const std::string& name) { runtime_->LoadSceneNow(name); }
std::string GameHarness::SceneName() const { return runtime_->scene().name(); }

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) runtime_->StepFrame(kFrameTime);
}

// Rounds to the nearest frame: 0.1 s gives 6 frames, while 0.008 s is under half a frame and steps
// none.
void GameHarness::StepSeconds(float seconds) { Step(static_cast<int>(seconds / kFrameTime + 0.5f)); }

void GameHarness::Tap(float x, float y) {
    QueueTap({x, y});
    Step(2);
}

void GameHarness::PointerDown(float x, float y, int id) { Input::QueuePointerDown(id, FromTopLeft({x, y})); }
void GameHarness::PointerMove(float x, float y, int id) { Input::QueuePointerMove(id, FromTopLeft({x, y})); }
void GameHarness::PointerUp(float x, float y, int id) { Input::QueuePointerUp(id, FromTopLeft({x, y})); }

void GameHarness::Drag(float x1, float y1, float x2, float y2, int frames) {
    // At least one move is made, even for 0 frames. With 4 frames from x 0 to 100 the moves land
    // on 25, 50, 75 and 100, and the whole drag takes 6 frames, counting press and release.
    frames = std::max(1, frames);
    PointerDown(x1, y1);
    Step(1);
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / frames;
        PointerMove(x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
        Step(1);
    }
    PointerUp(x2, y2);
    Step(1);
}

bool GameHarness::TapObject(const std::string& nameOrPath) {
    std::string why;
    auto p = script::LocateForTap(nameOrPath, why);
    if (!p) return false;
    // The located point goes to Input as it is, without the FromTopLeft conversion that
    // PointerDown applies.
    Input::QueuePointerDown(0, *p);
    Input::QueuePointerUp(0, *p);
    Step(2);
    return true;
}

bool GameHarness::Click(const std::string& path) {
    // An empty string means the click went through, otherwise it holds the reason for the refusal.
    // The frame is stepped either way.
    const std::string why = ClickObject(path);
    if (!why.empty()) Log::Error("click: " + LogValue(path) + " " + why);
    Step(1);
    return why.empty();
}

void GameHarness::Key(const std::string& name) {
    Input::QueueKey(name, true);
    Input::QueueKey(name, false);
    Step(2);
}

void GameHarness::HoldKey(const std::string& name, int frames) {
    Input::QueueKey(name, true);
    Step(frames);
    Input::QueueKey(name, false);
    Step(1);
}

bool GameHarness::Pad(const std::string& name) { return HoldPad(name, 1); }

bool GameHarness::HoldPad(const std::string& name, int frames) {
    // A refused name returns before any frame is stepped.
    if (!Gamepads::SetVirtual(name, true)) return false;
    Step(frames);
    Gamepads::SetVirtual(name, false);
    Step(1);
    return true;
}

bool GameHarness::PlugPad() {
    const bool ok = Gamepads::PlugVirtual();
    Step(1);
    return ok;
}

void GameHarness::UnplugPad() {
    Gamepads::UnplugVirtual();
    Step(1);
}

GameObject* GameHarness::Find(const std::string& nameOrPath) const { return GameObject::Find(nameOrPath); }

std::optional<std::string> GameHarness::Text(const std::string& path) const {
    GameObject* g = GameObject::Find(path);
    if (!g) return std::nullopt;
    nlohmann::json o;
    // All components write into one JSON object, so the text is found whichever of them holds it.
    for (auto& c : g->components()) c->DumpExtra(o);
    if (o.contains("text") && o["text"].is_string()) return o["text"].get<std::string>();
    return std::nullopt;
}

nlohmann::json GameHarness::Dump() const { return SceneDump::Build(); }

}  // namespace engine::testing
