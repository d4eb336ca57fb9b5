/*
 * Fills, shows and hides the result panel and the video offer laid over it. Start looks up the
 * widgets, hides both canvases and wires the buttons; the Open calls then only set texts and show
 * a canvas again, so they need Start to have run. Text, picture and button pointers may be null
 * and are tested before use. The mission lookups are static and scan the XML afresh on each call,
 * so they work without a panel. Start and WatchVideo raise ads_full, and Update lowers it when the
 * allowance's wait is over.
 */
#include "battle/SendMissionResult.h"

#include "ads/VideoAllowance.h"
#include "ads/VideoNotice.h"
#include "city/MissionAdapter.h"
#include "core/Names.h"
#include "core/StoreKeys.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(SendMissionResult);

using engine::GameObject;
using engine::PersistentStore;

namespace {
constexpr const char* kAds = "CanvasMissionResult/CanvasAds";

// A missing button is logged and comes back as null, so Start skips its listener and carries on
// with the rest.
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

void SendMissionResult::Awake() { currScene = engine::SceneManager::ActiveSceneName(); }

void SendMissionResult::Start() {
    s_langfile = PersistentStore::GetString(keys::kLangfile);
    CanvasMissionResult = GameObject::Find("CanvasMissionResult");
    PanelSwitch::Show(CanvasMissionResult, false);
    CanvasAds = GameObject::Find(kAds);
    PanelSwitch::Show(CanvasAds, false);

    // These two paths are relative to this component's own transform, while the button and title
    // lookups below spell out the path from the canvas.
    engine::Transform* text = transform()->Find("Panel/Panel/PanelMsg/Text");
    engine::Transform* picture = transform()->Find("Panel/Panel");
    tx = text ? text->gameObject->GetComponent<engine::Text>() : nullptr;
    img = picture ? picture->gameObject->GetComponent<engine::Image>() : nullptr;
    btnAds = FindButton(std::string(kAds) + "/Panel/Panel/btnAds");
    btnNoAds = FindButton(std::string(kAds) + "/Panel/Panel/btnNoAds");
    txtTitleAds = FindText(std::string(kAds) + "/Panel/Panel/i_title/Text");
    txtQuantityAds = FindText(std::string(kAds) + "/Panel/Panel/i_quantity/Text");

    adtimes = VideoAllowance::Watched();
    if (adtimes > 1) ads_full = true;

    btnOK = FindButton("CanvasMissionResult/Panel/Panel/btnOK");
    btnClose = FindButton("CanvasMissionResult/Panel/Panel/btnClose");
    if (btnOK) btnOK->onClick.AddListener([this] { Leave(); });
    if (btnAds) btnAds->onClick.AddListener([this] { WatchVideo(); });
    if (btnNoAds) btnNoAds->onClick.AddListener([this] { PanelSwitch::Show(CanvasAds, false); });
}

std::optional<std::string> SendMissionResult::MissionGold(const std::string& target) {
    return engine::ElementScan::LastMatch(kMissionList, "mission", "target", target, "gold");
}

// Works in two passes: the mission list gives the folder of the target, then the text file in that
// folder gives the result. Neither loop stops at a match, so the last matching element wins. An
// unknown target leaves the folder empty, and the text file is still asked for with it.
std::string SendMissionResult::MissionResult(const std::string& target, const std::string& langfile) {
    std::string folder;
    engine::ElementScan list(kMissionList);
    while (list.Next())
        if (!list.IsEnd() && list.Name() == "mission" && list.Attr("target") == target)
            folder = list.Attr("xmlfolder").value_or("");
    std::string result;
    engine::ElementScan texts(MissionAdapter::TextFile(folder, langfile));
    while (texts.Next())
        if (!texts.IsEnd() && texts.Name() == "mission") result = texts.Attr("result").value_or("");
    return result;
}

// When no mission matches, s_gold keeps its earlier value and that value is returned.
std::string SendMissionResult::GetMissionGold(const std::string& target) {
    if (auto gold = MissionGold(target)) s_gold = *gold;
    return s_gold;
}

void SendMissionResult::OpenResultText(const std::string& img_name, const std::string& target, const std::string& s) {
    s_target_name = target;
    std::string result = MissionResult(target, s_langfile);
    // The name is appended to the folder, so "SCRIBE_1" becomes
    // "Canvas/MissionResult/ico/SCRIBE_1".
    if (img) img->SetSprite(kPictureFolder + img_name);
    if (tx) tx->SetText(s + "\n\n" + result);
    PanelSwitch::Show(CanvasMissionResult, true);
}

// Shows the text as given, with no mission lookup, so it also suits victories that have no mission
// behind them.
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

void SendMissionResult::Leave() {
    PanelSwitch::Show(CanvasMissionResult, false);
    engine::SceneManager::LoadScene(scenes::kCity);
}

void SendMissionResult::WatchVideo() {
    adtimes = VideoAllowance::Watched();
    adTime = VideoAllowance::StoredEnd();
    if (adtimes < VideoAllowance::kVideos) {
        if (VideoAllowance::Play()) {
            // A view is counted only after Play reports success, so a failed attempt uses up
            // nothing. The view that brings the count to kVideos raises ads_full.
            adtimes = VideoAllowance::CountWatched();
            if (adtimes == VideoAllowance::kVideos) ads_full = true;
        } else {
            // Offline, or the service would not play: say so rather than close without a word.
            VideoNotice::NoConnection();
        }
    }
    PanelSwitch::Show(CanvasAds, false);
}

void SendMissionResult::Update() {
    adtimes = VideoAllowance::Watched();
    if (!ads_full) return;
    adTime = VideoAllowance::StoredEnd();
    // While the wait runs, WaitRuns is given diff to fill and ads_full stays up; the first frame
    // without a wait clears it.
    if (VideoAllowance::WaitRuns(&diff)) return;
    ads_full = false;
}
