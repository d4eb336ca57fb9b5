/*
 * Runs the panel's video offer by polling the store every frame. Start finds the widgets and turns
 * the stored count into ads_full. Update shows the watch button while that flag is false, and
 * otherwise counts down to the stored end and then resets the allowance. OnClick re-reads the
 * store, plays a video and counts it, and the second one sets ads_full, which the next Update acts
 * on.
 */
#include "ads/CanvasMoneyData.h"

#include <memory>

#include "ads/RewardedAdsClass.h"
#include "ads/VideoAllowance.h"
#include "core/StoreKeys.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(CanvasMoneyData);

using engine::PersistentStore;

namespace {
constexpr const char* kPanel = "CanvasMoney/Panel/Panel/";

// Logs a missing text and returns null, which SetText accepts, so one absent widget does not stop
// the rest of the panel.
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
    adtimes = PersistentStore::GetInt(keys::kAdtimes);
    SetText(txtQuantity, VideoAllowance::Counter(adtimes));
    // With a limit of 2, a stored 2 restores the full state, so a wait begun before this scene
    // continues in Update.
    if (adtimes > 1) ads_full = true;
    CanvasMoney = engine::GameObject::Find("CanvasMoney");
    goReward = engine::GameObject::Find(std::string(kPanel) + "p_reward");
    engine::GameObject* go = engine::GameObject::Find(std::string(kPanel) + "btnAds");
    btnAds = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!btnAds) {
        engine::Log::Error(std::string("CanvasMoneyData: watch button \"") + kPanel + "btnAds\" is missing");
    } else {
        // Hidden until the first Update has decided whether a video is on offer.
        SetButton(false);
        btnAds->onClick.AddListener([this] { OnClick(); });
    }
    // The title last: a missing text table abandons only this.
    SetText(txtTitle, LocalizeText("WatchVideo"));
}

// Runs every frame from Update, so it must cope with the null btnAds that Start leaves when the
// button is missing, and it touches goReward only when its state changes.
void CanvasMoneyData::SetButton(bool on) {
    if (!btnAds) return;
    btnAds->enabled = on;
    // The reward's label goes with the button.
    if (goReward && goReward->activeSelf() != on) goReward->SetActive(on);
    if (auto* img = btnAds->gameObject->GetComponent<engine::Image>())
        img->SetColor(engine::Color{1.0f, 1.0f, 1.0f, on ? 1.0f : 0.0f});
}

void CanvasMoneyData::Update() {
    adtimes = PersistentStore::GetInt(keys::kAdtimes);
    if (!ads_full) {
        SetButton(true);
        return;
    }
    // The button stays hidden through the frame in which the wait ends; Update shows it on the
    // next one, once ads_full is false.
    SetButton(false);
    adTime = VideoAllowance::End(PersistentStore::GetString(keys::kAdTime));
    diff = adTime - engine::DateTime::Now();
    if (VideoAllowance::WaitGoesOn(diff)) {
        SetText(txtTimer, VideoAllowance::Countdown(diff));
        return;
    }
    SetText(txtTimer, "00:00:00");
    ads_full = false;
    VideoAllowance::Reset();
    SetText(txtQuantity, VideoAllowance::Counter(0));
}

void CanvasMoneyData::OnClick() {
    adtimes = PersistentStore::GetInt(keys::kAdtimes);
    adTime = VideoAllowance::End(PersistentStore::GetString(keys::kAdTime));
    // Tested before the limit, so being offline closes the panel even when both videos are used
    // up.
    if (!VideoAllowance::Online()) {
        // Nothing to watch: the panel goes, the allowance stays as it was.
        if (auto* canvas = CanvasMoney ? CanvasMoney->GetComponent<engine::Canvas>() : nullptr) canvas->enabled = false;
        return;
    }
    if (adtimes > 1) return;
    // The request must be owned by a shared_ptr before Start runs, because Start calls
    // shared_from_this.
    auto request = std::make_shared<RewardedAdsClass>();
    request->Start();
    if (!request->ShowAd()) return;  // nothing played, nothing counted
    // Counted as soon as the video starts, not when it is finished, so a skipped video uses up one
    // of the two but pays no gold.
    ++adtimes;
    // The count and the wait's start reach the store together.
    PersistentStore::Batch batch;
    PersistentStore::SetInt(keys::kAdtimes, adtimes);
    SetText(txtQuantity, VideoAllowance::Counter(adtimes));
    // Going from 0 to 1 leaves the offer open; going from 1 to 2 closes it and stores the end of
    // the wait.
    if (adtimes == VideoAllowance::kVideos) {
        ads_full = true;
        VideoAllowance::StartWait();
    }
}
