/*
 * Keeps the number of watched videos and the end of the wait in the persistent store and decides
 * from them whether a video may be offered. A round is Play, then CountWatched, whose second video
 * stores the wait's end; WaitRuns compares that end with the clock and calls Reset when no time is
 * left. Nothing is cached here, so callers share one allowance.
 */
#include "ads/VideoAllowance.h"

#include <cstdio>
#include <memory>

#include "ads/RewardedAdsClass.h"
#include "core/StoreKeys.h"
#include "core/StoredCount.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/store/PersistentStore.h"

using engine::PersistentStore;

namespace VideoAllowance {

std::string Counter(int adtimes) { return std::to_string(adtimes) + "/" + std::to_string(kVideos); }

std::string Countdown(engine::TimeSpan diff) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", diff.Hours(), diff.Minutes(), diff.Seconds());
    return buf;
}

bool WaitGoesOn(engine::TimeSpan diff) { return diff.seconds > 0; }

engine::DateTime End(const std::string& adTime) {
    // Year 1 lies far in the past, so text that does not parse counts as a wait already over and
    // cannot lock the player out.
    return engine::DateTime::Parse(adTime).value_or(engine::DateTime::FromFields(1, 1, 1, 0, 0, 0));
}

engine::DateTime StoredEnd() {
    const std::string text = PersistentStore::GetString(keys::kAdTime);
    engine::DateTime end = End(text);
    const engine::DateTime now = engine::DateTime::Now();
    const engine::DateTime latest = now.AddHours(kWaitHours);
    // At 10:00 the limit is 14:00: a stored 13:00 is returned as it is, a stored 20:00 becomes
    // 14:00. The new end must be stored, or each call would move it on and the countdown would
    // stand still.
    if (end <= latest) return end;
    engine::Log::Warning("video wait: its end " + engine::LogValue(text) + " lies more than " +
                         std::to_string(static_cast<int>(kWaitHours)) + " hours ahead (the clock was moved back); " +
                         "it ends at " + latest.ToString());
    PersistentStore::SetString(keys::kAdTime, latest.ToString());
    return latest;
}

int Watched() { return storedcount::Read(keys::kAdtimes, 0, kVideos); }

void StartWait() { PersistentStore::SetString(keys::kAdTime, engine::DateTime::Now().AddHours(kWaitHours).ToString()); }

void Reset() {
    PersistentStore::Batch batch;
    PersistentStore::SetString(keys::kAdTime, "");
    PersistentStore::SetInt(keys::kAdtimes, 0);
}

bool Online() {
    auto r = engine::Platform::internetReachability();
    return r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
           r == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

bool Available() { return Online() && Watched() < kVideos; }

bool Play() {
    if (!Online()) return false;
    auto request = std::make_shared<RewardedAdsClass>();
    request->Start();
    return request->ShowAd();
}

int CountWatched() {
    const int watched = Watched() + 1;
    // Both writes belong together: a count of 2 without a new end would look like a finished wait
    // and be reset at once.
    PersistentStore::Batch batch;
    PersistentStore::SetInt(keys::kAdtimes, watched);
    if (watched == kVideos) StartWait();
    return watched;
}

bool WaitRuns(engine::TimeSpan* left) {
    const engine::TimeSpan diff = StoredEnd() - engine::DateTime::Now();
    if (left) *left = diff;
    if (WaitGoesOn(diff)) return true;
    Reset();
    return false;
}

}  // namespace VideoAllowance
