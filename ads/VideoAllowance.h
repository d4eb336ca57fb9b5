#pragma once
// The rewarded-video allowance every offer shares: at most two videos, then a
// four-hour wait, kept in "adtimes" (videos watched) and "adTime" (the wait's
// end as DateTime text, "" when none runs).
#include <string>

#include "engine/platform/DateTime.h"

namespace VideoAllowance {

inline constexpr int kVideos = 2;
inline constexpr double kWaitHours = 4.0;
inline constexpr int kRewardGold = 2;

// "0/2", "1/2", "2/2".
std::string Counter(int adtimes);
// "hh:mm:ss" of the span's clock parts (days are not shown: a wait is never longer than four hours).
std::string Countdown(engine::TimeSpan diff);
// True while some of the span is left, whole days included.
bool WaitGoesOn(engine::TimeSpan diff);
// The wait's end read back; an empty or unreadable text gives the earliest date.
engine::DateTime End(const std::string& adTime);
// The stored wait's end, never more than four hours from now: an end further
// ahead (the clock was moved back) is brought to now + 4 h in the store, with one log line.
engine::DateTime StoredEnd();
// Videos watched in the current allowance, "adtimes" held within 0..2.
int Watched();
// "adTime" = now + 4 hours.
void StartWait();
// Two more videos: "adtimes" 0 and "adTime" "", in one transaction.
void Reset();
// The device reaches the internet (carrier data or local network).
bool Online();

// What every offer does with the allowance, in one place:
// another video may be offered (online, fewer than two watched);
bool Available();
// plays a rewarded video when online; true when one was shown;
bool Play();
// a video was watched: the count goes up and, with the last one, the wait
// starts, in one transaction. The new count;
int CountWatched();
// the stored wait, once it is over, gives two more videos: true (and
// `left`, the time still to wait) while it runs, else the allowance is reset.
bool WaitRuns(engine::TimeSpan* left = nullptr);

}  // namespace VideoAllowance
