/*
 * Initializes the ad service early; an offline start is simply skipped, since each
 * RewardedAdsClass request initializes it again.
 */
#include "ads/InitializeAll.h"

#include "ads/RewardedAdsClass.h"
#include "ads/VideoAllowance.h"

REGISTER_COMPONENT(InitializeAll);

void InitializeAll::Start() {
    if (VideoAllowance::Online()) engine::Advertisement::Initialize(RewardedAdsClass::AdsGameId(), false);
}
