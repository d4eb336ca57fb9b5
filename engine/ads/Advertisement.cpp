/*
 * Runs the house video as a small state machine in a per-runtime service, with the static
 * Advertisement calls as its front. Show sets the state and puts up the card; AfterUpdate then
 * advances the clock, ends the video on a skip or at full length, and otherwise moves the card's
 * pictures. Calls to listeners go through one queue of closures that AfterUpdate drains.
 * Initialize must have succeeded before Show, and without a current service the static calls do
 * nothing and return false or 0.
 */
#include "engine/ads/Advertisement.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Runtime.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr const char* kCardTemplate = "Ads/HouseVideo";
constexpr const char* kCardName = "HouseVideo";

// Empty text needs its own test because all_of is true for an empty range. Signs, spaces and dots
// fail too, so "-5" is refused.
bool DecimalId(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
}
}  // namespace

// One per runtime: the service's state lives and ends with the game's run.
class AdService : public Service {
public:
    explicit AdService(Runtime&) {}
    const char* Name() const override { return "AdService"; }

    bool initialized = false;
    std::vector<std::shared_ptr<AdsListener>> listeners;
    std::deque<std::function<void()>> reports;  // delivered one frame later
    // skipped is only a request: the button, Skip() and a hidden card set it, and AfterUpdate
    // turns it into the result.
    bool showing = false, skipped = false;
    std::string placement;
    // The one clock for both the end of the video and every animated position.
    float played = 0.0f;
    GameObject* card = nullptr;

    // The listener list is read when the closure runs, not when it is queued, so a listener added
    // in between still gets the report. The copy holds shared pointers, which keeps a listener
    // alive through its call even if it removes itself.
    void Report(std::function<void(AdsListener&)> call) {
        reports.push_back([this, call] {
            auto copy = listeners;  // a listener may remove itself while reporting
            for (auto& l : copy) call(*l);
        });
    }
    void Error(const std::string& message) {
        Log::Warning("Ads: " + message);
        Report([message](AdsListener& l) { l.OnAdsDidError(message); });
    }

    void AfterUpdate() override {
        // Reports queued in earlier frames first; a report may queue more for later.
        for (size_t n = reports.size(); n > 0 && !reports.empty(); --n) {
            auto r = std::move(reports.front());
            // Popped before it runs, so a closure that throws is not run a second time.
            reports.pop_front();
            r();
        }
        if (!showing) return;
        played += Time::unscaledDeltaTime;
        // A card put away by other means (the back key hides the topmost panel) is a skip.
        if (auto* canvas = card ? card->GetComponent<Canvas>() : nullptr; canvas && !canvas->enabled) skipped = true;
        if (skipped || played >= Advertisement::kVideoSeconds) {
            // A skip wins when it falls in the same frame as the full length.
            ShowResult result = skipped ? ShowResult::Skipped : ShowResult::Finished;
            // The id is copied and the state cleared before the report goes out, so a listener may
            // call Show again from OnAdsDidFinish without being refused as already showing.
            std::string id = placement;
            showing = skipped = false;
            played = 0.0f;
            if (card) Destroy(card);
            card = nullptr;
            Log::Info(std::string("Ads: video ") + (result == ShowResult::Skipped ? "skipped" : "finished"));
            Report([id, result](AdsListener& l) { l.OnAdsDidFinish(id, result); });
            return;
        }
        Animate();
    }

    // The old scene's objects end with it, so the pointer is dropped, not destroyed. showing and
    // played stay, and SceneLoaded makes a new card from them.
    void SceneUnloading(Scene&) override { card = nullptr; }
    void SceneLoaded(Scene&) override {
        if (showing) PutUpCard();
    }

    void PutUpCard() {
        card = Instantiate(kCardTemplate);
        if (!card) return;  // the video still runs and reports; only its picture is missing
        // Set before any lookup: the skip button and the animated parts are found by a path that
        // starts with this name.
        card->name = kCardName;
        if (GameObject* skip = GameObject::Find(std::string(kCardName) + "/Card/btnSkip"))
            if (auto* b = skip->GetComponent<Button>()) b->onClick.AddListener([this] { skipped = true; });
        // Places the parts for the current time at once, so the card does not first appear in its
        // template pose.
        Animate();
    }

    // The house video: a galley sails across the card on rolling waves under a
    // turning sun, a coin rises and shines, and the bar fills.
    void Animate() {
        // Positions are computed from played, not stepped from the last frame, so a card put up
        // midway is right at once. A part the template lacks is passed over and the others still
        // move.
        if (!card) return;
        float t = std::clamp(played / Advertisement::kVideoSeconds, 0.0f, 1.0f);
        auto rect = [&](const char* path) {
            GameObject* go = GameObject::Find(std::string(kCardName) + "/Card/" + path);
            return go ? RectTransform::Of(go) : nullptr;
        };
        if (auto* fill = rect("Progress/Fill")) {
            // At 2 of 5 seconds t is 0.4, which puts the bar's right anchor at 40% of its parent.
            fill->anchorMax = {t, 1.0f};
            fill->transform()->Touch();
        }
        if (auto* ship = rect("Scene/Ship")) {
            // x runs from -420 to 420 and passes 0 at 2.5 seconds. The roll below has the same
            // rate as the bob but leads it by 0.8 radians.
            ship->anchoredPosition = {-420.0f + 840.0f * t, 170.0f + 6.0f * std::sin(played * 5.0f)};
            ship->transform()->localRotation = Quat::Euler(0, 0, 3.0f * std::sin(played * 5.0f + 0.8f));
            ship->transform()->Touch();
        }
        for (int i = 0; i < 2; ++i)
            if (auto* wave = rect(i == 0 ? "Scene/Waves1" : "Scene/Waves2")) {
                float speed = i == 0 ? 90.0f : -60.0f;
                // fmod keeps the offset under 160 and keeps its sign: at 2 seconds the first layer
                // stands at 180 - 160 = 20 and the second at -120.
                wave->anchoredPosition = {std::fmod(played * speed, 160.0f), wave->anchoredPosition.y};
                wave->transform()->Touch();
            }
        if (auto* sun = rect("Scene/Sun")) {
            sun->transform()->localRotation = Quat::Euler(0, 0, -played * 25.0f);
            sun->transform()->Touch();
        }
        if (auto* coin = rect("Coin")) {
            float rise = std::min(1.0f, played / 1.5f);
            float pulse = 1.0f + 0.08f * std::sin(played * 6.0f);
            coin->anchoredPosition = {0.0f, 20.0f + 60.0f * rise};
            coin->transform()->localScale = {pulse, pulse, 1.0f};
            coin->transform()->Touch();
        }
    }
};

REGISTER_SERVICE(AdService, ServiceRank::Ads);

namespace {
// Looked up on each call, since the service ends with its runtime and a kept pointer would dangle.
AdService* Service_() { return Runtime::CurrentService<AdService>(); }
}  // namespace

bool Advertisement::isInitialized() {
    AdService* s = Service_();
    return s && s->initialized;
}

void Advertisement::AddListener(std::shared_ptr<AdsListener> listener) {
    AdService* s = Service_();
    if (!s || !listener) return;
    // Compared by address: adding the same object twice leaves one entry, so it hears each report
    // once.
    if (std::none_of(s->listeners.begin(), s->listeners.end(), [&](auto& l) { return l == listener; }))
        s->listeners.push_back(std::move(listener));
}

void Advertisement::RemoveListener(const AdsListener* listener) {
    AdService* s = Service_();
    if (!s) return;
    std::erase_if(s->listeners, [&](auto& l) { return l.get() == listener; });
}

void Advertisement::Initialize(const std::string& gameId, bool testMode) {
    AdService* s = Service_();
    if (!s) return;
    if (!DecimalId(gameId)) return s->Error("initialise refused: the game id \"" + gameId + "\" is not a decimal id");
    if (Platform::internetReachability() == NetworkReachability::NotReachable)
        return s->Error("initialise failed: no network");
    // A repeated call is not refused: it logs nothing but reports ready again. A failed call
    // leaves an earlier success in place.
    bool first = !s->initialized;
    s->initialized = true;
    if (first) Log::Info(std::string("Ads: initialised") + (testMode ? " in test mode" : ""));
    s->Report([](AdsListener& l) { l.OnAdsReady(kRewardedVideo); });
}

bool Advertisement::Show(const std::string& placementId) {
    AdService* s = Service_();
    if (!s) return false;
    // The comma operator queues the error and then yields false, which keeps each refusal to one
    // statement.
    if (!s->initialized) return s->Error("show refused: the service is not initialised"), false;
    if (placementId != kRewardedVideo) return s->Error("show refused: no placement \"" + placementId + "\""), false;
    if (s->showing) return s->Error("show refused: a video is already showing"), false;
    if (Platform::internetReachability() == NetworkReachability::NotReachable)
        return s->Error("show failed: no network"), false;
    s->showing = true;
    s->skipped = false;
    // Reset before PutUpCard, which already places the pictures by this clock.
    s->played = 0.0f;
    s->placement = placementId;
    s->PutUpCard();
    s->Report([placementId](AdsListener& l) { l.OnAdsDidStart(placementId); });
    return true;
}

bool Advertisement::isShowing() {
    AdService* s = Service_();
    return s && s->showing;
}

float Advertisement::progress() {
    AdService* s = Service_();
    return s && s->showing ? s->played : 0.0f;
}

void Advertisement::Skip() {
    AdService* s = Service_();
    if (s && s->showing) s->skipped = true;
}

}  // namespace engine
