/*
 * Shows the outcome of a battle, pays its gold into the store and returns to the city, with a
 * limited video offer on a second canvas. Start caches the widgets, hides both canvases and wires
 * the buttons; the Open methods then fill a canvas and show it. PayAndLeave picks the amount by
 * the scene name taken in Awake. The video allowance lives in the store: WatchVideo counts it up,
 * and Update resets it once the wait has run out.
 */
#include "city/SendMissionResult.h"

#include <memory>

#include "ads/RewardedAdsClass.h"
#include "ads/VideoAllowance.h"
#include "city/MissionAdapter.h"
#include "city/PanelSwitch.h"
#include "core/StoreKeys.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

REGISTER_COMPONENT(SendMissionResult);

using engine::GameObject;
using engine::PersistentStore;

namespace {
constexpr const char* kAds = "CanvasMissionResult/CanvasAds";

engine::Button* FindButton(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    auto* b = go ? go->GetComponent<engine::Button>() : nullptr;
    if (!b) engine::Log::Error("SendMissionResult: button \"" + path + "\" is missing");
    return b;
}

engine::Text* FindText(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
    if (!t) engine::Log::Error("SendMissionResult: text \"" + path + "\" is missing");
    return t;
}
}  // namespace

// PayAndLeave compares this name with the arena and corsair scenes; in any other scene it adds 0
// gold.
void SendMissionResult::Awake() { currScene = engine::SceneManager::ActiveSceneName(); }

void SendMissionResult::Start() {
    s_langfile = PersistentStore::GetString(keys::kLangfile);
    CanvasMissionResult = GameObject::Find("CanvasMissionResult");
    PanelSwitch::Show(CanvasMissionResult, false);
    CanvasAds = GameObject::Find(kAds);
    // The offer has a canvas of its own, so showing the result panel does not bring it up; only
    // OpenAdsWindow does.
    PanelSwitch::Show(CanvasAds, false);

    engine::Transform* text = transform()->Find("Panel/Panel/PanelMsg/Text");
    engine::Transform* picture = transform()->Find("Panel/Panel");
    tx = text ? text->gameObject->GetComponent<engine::Text>() : nullptr;
    img = picture ? picture->gameObject->GetComponent<engine::Image>() : nullptr;
    btnAds = FindButton(std::string(kAds) + "/Panel/Panel/btnAds");
    btnNoAds = FindButton(std::string(kAds) + "/Panel/Panel/btnNoAds");
    txtTitleAds = FindText(std::string(kAds) + "/Panel/Panel/i_title/Text");
    txtQuantityAds = FindText(std::string(kAds) + "/Panel/Panel/i_quantity/Text");

    adtimes = PersistentStore::GetInt(keys::kAdtimes);
    // ads_full is not stored, so it is rebuilt from the count here. Without this, a wait begun
    // before the scene loaded would never be ended by Update.
    if (adtimes > 1) ads_full = true;

    btnOK = FindButton("CanvasMissionResult/Panel/Panel/btnOK");
    btnClose = FindButton("CanvasMissionResult/Panel/Panel/btnClose");
    if (btnOK) btnOK->onClick.AddListener([this] { PayAndLeave(); });
    if (btnAds) btnAds->onClick.AddListener([this] { WatchVideo(); });
    if (btnNoAds) btnNoAds->onClick.AddListener([this] { PanelSwitch::Show(CanvasAds, false); });
}

std::optional<std::string> SendMissionResult::MissionGold(const std::string& target) {
    return engine::ElementScan::LastMatch(kMissionList, "mission", "target", target, "gold");
}

// Works in two passes: the mission list gives the folder for the target, then that folder's text
// file gives the result. In both passes a later match replaces an earlier one, in step with
// MissionGold, which also takes the last match.
std::string SendMissionResult::MissionResult(const std::string& target, const std::string& langfile) {
    std::string folder;
    engine::ElementScan list(kMissionList);
    // A mission without a "target" attribute never matches, not even an empty target. A match
    // without "xmlfolder" sets the folder back to empty.
    while (list.Next())
        if (!list.IsEnd() && list.Name() == "mission" && list.Attr("target") == target)
            folder = list.Attr("xmlfolder").value_or("");
    std::string result;
    engine::ElementScan texts(MissionAdapter::TextFile(folder, langfile));
    while (texts.Next())
        if (!texts.IsEnd() && texts.Name() == "mission") result = texts.Attr("result").value_or("");
    return result;
}

// When no mission matches, s_gold keeps its former content; in a new component that is empty, and
// PayAndLeave then finds no amount in it.
std::string SendMissionResult::GetMissionGold(const std::string& target) {
    if (auto gold = MissionGold(target)) s_gold = *gold;
    return s_gold;
}

void SendMissionResult::OpenResultText(const std::string& img_name, const std::string& target, const std::string& s) {
    s_target_name = target;
    std::string result = MissionResult(target, s_langfile);
    if (img) img->SetSprite(kPictureFolder + img_name);
    if (tx) tx->SetText(s + "\n\n" + result);
    PanelSwitch::Show(CanvasMissionResult, true);
}

void SendMissionResult::OpenCorsairResult(const std::string& img_name, const std::string& text) {
    s_text = text;
    if (img) img->SetSprite(kPictureFolder + img_name);
    if (tx) tx->SetText(text);
    PanelSwitch::Show(CanvasMissionResult, true);
}

void SendMissionResult::OpenAdsWindow(const std::string& s1, const std::string& s2) {
    PanelSwitch::Show(CanvasAds, true);
    if (txtTitleAds) txtTitleAds->SetText(s1);
    if (txtQuantityAds) txtQuantityAds->SetText(s2);
}

// Everything that can throw comes before the store write and before b_paid is set, so a failed
// attempt changes no gold and OK can be pressed again.
void SendMissionResult::PayAndLeave() {
    // One payment per victory, however often OK is pressed before the city loads.
    if (b_paid) return;
    add_gold = 0;
    if (currScene == "4_ArenaScene") {
        // The target comes from the store, not from s_target_name, which OpenResultText sets for
        // the panel.
        s_target = PersistentStore::GetString(keys::kNameTargetGO);
        std::string gold = GetMissionGold(s_target);
        auto parsed = engine::ElementScan::ParseInt(gold);
        // A mission without a gold amount pays nothing and keeps the panel open.
        if (!parsed) throw engine::DataError("mission of target \"" + s_target + "\" has no gold amount: \"" + gold + "\"");
        add_gold = *parsed;
    } else if (currScene == "5_CorsairScene") {
        add_gold = 1;
    }
    // The balance is read afresh, so gold stored since this component started is kept: 120 in the
    // store and a mission worth 50 give 170.
    i_gold = PersistentStore::GetInt(keys::kGold) + add_gold;
    PersistentStore::SetInt(keys::kGold, i_gold);
    b_paid = true;
    PanelSwitch::Show(CanvasMissionResult, false);
    engine::SceneManager::LoadScene("2_SceneCity");
}

// Each press closes the offer, whether or not a video was shown; the count rises only when ShowAd
// returns true.
void SendMissionResult::WatchVideo() {
    // Count and end time are read again so that the decision rests on the store, not on values
    // cached earlier.
    adtimes = PersistentStore::GetInt(keys::kAdtimes);
    adTime = VideoAllowance::End(PersistentStore::GetString(keys::kAdTime));
    // Counts 0 and 1 pass, so the stored count can go from 0 to 1 and from 1 to 2 here, but no
    // further.
    if (VideoAllowance::Online() && adtimes <= 1) {
        auto request = std::make_shared<RewardedAdsClass>();
        request->Start();
        if (request->ShowAd()) {
            ++adtimes;
            // The batch stays open across StartWait, so store writes made there join the new
            // count.
            PersistentStore::Batch batch;
            PersistentStore::SetInt(keys::kAdtimes, adtimes);
            if (adtimes == VideoAllowance::kVideos) {
                ads_full = true;
                VideoAllowance::StartWait();
            }
        }
    }
    PanelSwitch::Show(CanvasAds, false);
}

// Follows the stored count each frame, but looks at the clock only while ads_full is set.
void SendMissionResult::Update() {
    adtimes = PersistentStore::GetInt(keys::kAdtimes);
    if (!ads_full) return;
    adTime = VideoAllowance::End(PersistentStore::GetString(keys::kAdTime));
    // Time left until the end of the wait: an end at 12:00 seen at 11:45 gives 15 minutes, and it
    // turns negative once the end has passed.
    diff = adTime - engine::DateTime::Now();
    if (VideoAllowance::WaitGoesOn(diff)) return;
    // Clearing the flag makes Reset run once per wait instead of on each later frame.
    ads_full = false;
    VideoAllowance::Reset();
}
