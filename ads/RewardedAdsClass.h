#pragma once
// One rewarded-video request: starts the ad service if needed, asks it for
// the video and pays the reward when the service reports the video watched.
//
// Callers: create (std::make_shared), Start(), ShowAd(), then advance the
// allowance themselves. The reward of 2 gold is paid once, when this
// request's own video is reported finished; a skipped or failed video pays
// nothing. The service holds the request as its listener until then.
#include <memory>
#include <string>

#include "engine/ads/Advertisement.h"

class RewardedAdsClass : public engine::AdsListener, public std::enable_shared_from_this<RewardedAdsClass> {
public:
    RewardedAdsClass();

    int i_gold = 0;    // gold after the last credit
    int add_gold = 0;  // the reward, 2 once paid
    std::string MyPlacementId;
    std::string gameId;
    std::string currScene;

    void Start();
    // False when the service refused to show (not started, offline, a video already playing).
    bool ShowAd();

    void OnAdsReady(const std::string& placementId) override;
    void OnAdsDidStart(const std::string& placementId) override;
    void OnAdsDidFinish(const std::string& placementId, engine::ShowResult result) override;
    void OnAdsDidError(const std::string& message) override;

    // The build setting AdsGameId.
    static const char* AdsGameId();

private:
    bool b_waiting = false;  // this request's video is playing
};
