/*
 * Runs the money panel: Start finds the widgets and shows the stored count, Update switches the
 * watch button every frame, and OnClick plays a video and counts it. They share ads_full: while it
 * is false the button is on, and while it is true the countdown shows until the wait is over. The
 * count and the wait's end live in the store behind VideoAllowance, so adtimes, adTime and diff
 * are only copies read from there.
 */
#include "ads/CanvasMoneyData.h"

#include "ads/VideoAllowance.h"
#include "ads/VideoNotice.h"
#include "core/MapDragging.h"
#include "core/StoreKeys.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(CanvasMoneyData);

using engine::PersistentStore;

namespace {
constexpr const char* kPanel = "CanvasMoney/Panel/Panel/";

engine::Text* FindText(const std::string& path) {
    engine::GameObject* go = engine::GameObject::Find(path);
    auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
    if (!t) engine::Log::Error("CanvasMoneyData: text \"" + path + "\" is missing");
    return t;
}

void SetText(engine::Text* t, const std::string& s) {
    if (t) t->SetText(s);
}
}  // namespace

const std::string& CanvasMoneyData::LocalizeText(const std::string& name) { return loc.Lookup(TextTables::UI, name); }

void CanvasMoneyData::Start() {
    loc.ReadLangfile();
    s_langfile = loc.langfile();
    txtTitle = FindText(std::string(kPanel) + "i_title/Text");
    txtQuantity = FindText(std::string(kPanel) + "i_quantity/Text");
    txtTimer = FindText(std::string(kPanel) + "i_timer/Text");
    SetText(txtQuantity, VideoAllowance::Counter(0));
    SetText(txtTimer, "00:00:00");
    adtimes = VideoAllowance::Watched();
    SetText(txtQuantity, VideoAllowance::Counter(adtimes));
    // A stored count of 2 starts the panel in the waiting state. The first Update then shows the
    // countdown or, if the wait ended meanwhile, resets the allowance.
    if (adtimes > 1) ads_full = true;
    CanvasMoney = engine::GameObject::Find("CanvasMoney");
    goReward = engine::GameObject::Find(std::string(kPanel) + "p_reward");
    engine::GameObject* go = engine::GameObject::Find(std::string(kPanel) + "btnAds");
    btnAds = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!btnAds) {
        engine::Log::Error(std::string("CanvasMoneyData: watch button \"") + kPanel + "btnAds\" is missing");
    } else {
        SetButton(false);
        btnAds->onClick.AddListener([this] { OnClick(); });
    }
    // The title last: a missing text table abandons only this.
    SetText(txtTitle, LocalizeText("WatchVideo"));
}

void CanvasMoneyData::SetButton(bool on) {
    if (!btnAds) return;
    btnAds->enabled = on;
    // The reward's label goes with the button.
    if (goReward && goReward->activeSelf() != on) goReward->SetActive(on);
    // The button is hidden through its image's alpha, while its object stays active.
    if (auto* img = btnAds->gameObject->GetComponent<engine::Image>())
        img->SetColor(engine::Color{1.0f, 1.0f, 1.0f, on ? 1.0f : 0.0f});
}

void CanvasMoneyData::Update() {
    adtimes = VideoAllowance::Watched();
    if (!ads_full) {
        SetButton(true);
        return;
    }
    SetButton(false);
    adTime = VideoAllowance::StoredEnd();
    // This call also writes: it fills diff and, once the wait is over, sets the stored count to 0.
    // That is why "0/2" is shown below without another read.
    if (VideoAllowance::WaitRuns(&diff)) {
        SetText(txtTimer, VideoAllowance::Countdown(diff));
        return;
    }
    SetText(txtTimer, "00:00:00");
    ads_full = false;
    SetText(txtQuantity, VideoAllowance::Counter(0));
}

void CanvasMoneyData::OnClick() {
    adtimes = VideoAllowance::Watched();
    adTime = VideoAllowance::StoredEnd();
    // Offline the click goes on whatever the count, because Play then returns false and the notice
    // appears.
    if (VideoAllowance::Online() && adtimes > 1) return;
    if (!VideoAllowance::Play()) {
        // Nothing to watch: the panel closes as its close button does, the map
        // is the player's again, a notice says why, the allowance stays as it was.
        MapDragging::Set(true);
        if (auto* canvas = CanvasMoney ? CanvasMoney->GetComponent<engine::Canvas>() : nullptr) canvas->enabled = false;
        VideoNotice::NoConnection();
        return;
    }
    adtimes = VideoAllowance::CountWatched();
    SetText(txtQuantity, VideoAllowance::Counter(adtimes));
    // CountWatched has already stored the wait's end; the flag makes the next Update hide the
    // button and show the countdown.
    if (adtimes == VideoAllowance::kVideos) ads_full = true;
}
