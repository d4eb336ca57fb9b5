/*
 * Carries one video request from the ad service to the player's gold. Start registers the object
 * as a listener, ShowAd asks for the video, and OnAdsDidFinish pays when the result is Finished.
 * The object must already be owned by a shared_ptr when Start is called, because shared_from_this
 * throws otherwise.
 */
#include "ads/RewardedAdsClass.h"

#include "ads/VideoAllowance.h"
#include "core/Names.h"
#include "core/PanelRefresh.h"
#include "core/Purse.h"
#include "core/StoreKeys.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"

#ifndef GALLEYS_ADS_GAME_ID
#define GALLEYS_ADS_GAME_ID "0"
#endif

using engine::Advertisement;
using engine::Log;
using engine::PersistentStore;

const char* RewardedAdsClass::AdsGameId() { return GALLEYS_ADS_GAME_ID; }

RewardedAdsClass::RewardedAdsClass()
    : MyPlacementId(Advertisement::kRewardedVideo), gameId(AdsGameId()),
      currScene(engine::SceneManager::ActiveSceneName()) {}

void RewardedAdsClass::Start() {
    // Every request listens for its own video's report (the service lets go of it afterwards).
    Advertisement::AddListener(shared_from_this());
    Advertisement::Initialize(gameId, false);
}

bool RewardedAdsClass::ShowAd() {
    b_waiting = Advertisement::Show(MyPlacementId);
    // A refused request has no report to wait for, so it leaves the listeners here instead of in
    // OnAdsDidFinish.
    if (!b_waiting) Advertisement::RemoveListener(this);
    return b_waiting;
}

void RewardedAdsClass::OnAdsReady(const std::string& placementId) {
    // The map and the two battle scenes keep their button under different paths. In another scene
    // path stays null and no button is touched.
    std::string scene = engine::SceneManager::ActiveSceneName();
    const char* path = nullptr;
    if (scene == scenes::kMap)
        path = "CanvasMoney/Panel/Panel/btnAds";
    else if (scene == scenes::kArena || scene == scenes::kCorsair)
        path = "CanvasMissionResult/CanvasAds/Panel/Panel/btnAds";
    engine::GameObject* go = path ? engine::GameObject::Find(path) : nullptr;
    auto* btnAds = go ? go->GetComponent<engine::Button>() : nullptr;
    if (placementId == MyPlacementId && btnAds) btnAds->interactable = true;
}

void RewardedAdsClass::OnAdsDidStart(const std::string&) {}

void RewardedAdsClass::OnAdsDidFinish(const std::string&, engine::ShowResult result) {
    // Reports of other requests' videos reach every listener; only our own pays.
    if (!b_waiting) return;
    // Cleared before anything is paid, so a second report stops at the check above.
    b_waiting = false;
    // The listener entry may be the last owner, since Play's own pointer ends when it returns.
    // This copy keeps the members valid until the function is left.
    auto keep = shared_from_this();
    Advertisement::RemoveListener(this);
    switch (result) {
        case engine::ShowResult::Failed:
            Log::Error("Video failed to show");
            return;
        case engine::ShowResult::Skipped:
            Log::Warning("The player skipped the video - DO NOT REWARD!");
            return;
        case engine::ShowResult::Finished:
            break;
    }
    add_gold = VideoAllowance::kRewardGold;
    i_gold = purse::Add(PersistentStore::GetInt(keys::kGold), add_gold);
    PersistentStore::SetInt(keys::kGold, i_gold);
    // The status strip shows the new gold at once, in whichever scene the video ended.
    if (auto* status = FindPanel<StatusPanel>("CanvasUI")) status->RefreshStatus();
}

void RewardedAdsClass::OnAdsDidError(const std::string&) {}
