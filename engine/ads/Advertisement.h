#pragma once
// The rewarded-video service, as a phone's ad SDK offers it to the game:
// initialise with the game's id, listeners for its reports, show a placement.
//
// Our service plays a short house video inside the game: a full-screen card
// (template "Ads/HouseVideo") with a few seconds of animation on unscaled game
// time, a progress bar and a skip button, drawn over every panel and taking
// every touch while it plays. It reports like a real service, never from
// inside the call that caused the report (reports go out after the frame's
// updates):
//   Initialize  -> ready(placement) for every placement it serves
//   Show        -> started(placement), then finished(placement, Finished or Skipped)
//   a refused call (not initialised, offline, already showing, unknown
//   placement) -> error(message), and Show returns false.
// A video that is playing survives a scene load: the card is put up again in
// the new scene at the same point.
//
// Listeners are held by the service until they are removed; reports go to
// every listener, in the order they were added. Main thread only.
#include <memory>
#include <string>

namespace engine {

enum class ShowResult { Failed, Skipped, Finished };

class AdsListener {
public:
    virtual ~AdsListener() = default;
    virtual void OnAdsReady(const std::string& placementId) = 0;
    virtual void OnAdsDidStart(const std::string& placementId) = 0;
    virtual void OnAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
    virtual void OnAdsDidError(const std::string& message) = 0;
};

class Advertisement {
public:
    static constexpr const char* kRewardedVideo = "rewardedVideo";
    // Length of the house video in seconds.
    static constexpr float kVideoSeconds = 5.0f;

    static bool isInitialized();
    static void AddListener(std::shared_ptr<AdsListener> listener);
    static void RemoveListener(const AdsListener* listener);
    // Needs the network (the platform's reachability) and a game id of decimal digits.
    static void Initialize(const std::string& gameId, bool testMode);
    static bool Show(const std::string& placementId);

    static bool isShowing();
    // Seconds of the playing video that have run; 0 when none plays.
    static float progress();
    // As the skip button does.
    static void Skip();
};

}  // namespace engine
