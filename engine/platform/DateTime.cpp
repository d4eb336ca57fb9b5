/*
 * Converts calendar fields to seconds counted from 1970-01-01 and back, without any time zone step
 * once the local clock has been read. ToString and Parse go through the same pair of day
 * conversions, and Parse formats its own result again to find bad input.
 */
#include "engine/platform/DateTime.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Context.h"

namespace engine {
namespace {
// Kept: a test's fixed clock is set and cleared by its own guard.
struct TestClock {
    std::optional<DateTime> now;
};
std::optional<DateTime>& Override() { return Context::Get().Kept<TestClock>().now; }

// Years start in March here, so the leap day comes last, and 400-year eras have a fixed 146097
// days. 1970-01-01 counts as year 1969: era 4, day 135080 of it, result 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing, so the era's last day, 146096, gives year 399 and
    // not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}
}  // namespace

DateTime DateTime::FromFields(int year, int month, int day, int hour, int minute, int second) {
    return DateTime(DaysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::Now() {
    if (Override()) return *Override();
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return FromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                      local.tm_sec);
}

void DateTime::SetNowForTesting(std::optional<DateTime> now) { Override() = now; }

std::string DateTime::ToString() const {
    // Rounds down for times before 1970 too: -1 gives day -1 and 86399 seconds, which is 23:59:59.
    int64_t days = secs_ >= 0 ? secs_ / 86400 : (secs_ - 86399) / 86400;
    int64_t rem = secs_ - days * 86400;
    int y, m, d;
    CivilFromDays(days, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, static_cast<int>(rem / 3600),
                  static_cast<int>((rem / 60) % 60), static_cast<int>(rem % 60));
    return buf;
}

std::optional<DateTime> DateTime::Parse(const std::string& text) {
    int y, mo, d, h, mi, s;
    char tail;
    // A seventh match means text follows the seconds, so exactly six are required.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return std::nullopt;
    // Comparing the text below also refuses unpadded forms such as "2021-1-5 1:2:3", which sscanf
    // accepts.
    DateTime dt = FromFields(y, mo, d, h, mi, s);
    // Reject dates that do not exist (2021-02-30 would roll over).
    if (dt.ToString() != text) return std::nullopt;
    return dt;
}

}  // namespace engine
