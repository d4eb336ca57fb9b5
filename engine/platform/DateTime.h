#pragma once
// Local date and time, as a phone reports it, with one text form that reads
// back to the same second: "yyyy-MM-dd HH:mm:ss".
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct TimeSpan {
    int64_t seconds = 0;
    double TotalHours() const { return seconds / 3600.0; }
    double TotalSeconds() const { return static_cast<double>(seconds); }
    int64_t Days() const { return seconds / 86400; }
    // The hours part (0..23) of the span, as a clock would show it.
    int Hours() const { return static_cast<int>((seconds / 3600) % 24); }
    int Minutes() const { return static_cast<int>((seconds / 60) % 60); }
    int Seconds() const { return static_cast<int>(seconds % 60); }
    static TimeSpan FromHours(double h) { return {static_cast<int64_t>(h * 3600.0)}; }
};

class DateTime {
public:
    DateTime() = default;
    static DateTime FromFields(int year, int month, int day, int hour, int minute, int second);
    // The clock; tests can fix it.
    static DateTime Now();
    static void SetNowForTesting(std::optional<DateTime> now);

    std::string ToString() const;
    static std::optional<DateTime> Parse(const std::string& text);

    DateTime Add(TimeSpan span) const { return DateTime(secs_ + span.seconds); }
    DateTime AddHours(double h) const { return Add(TimeSpan::FromHours(h)); }
    TimeSpan operator-(const DateTime& o) const { return {secs_ - o.secs_}; }
    auto operator<=>(const DateTime& o) const = default;
    int64_t secondsSinceEpoch() const { return secs_; }

private:
    explicit DateTime(int64_t s) : secs_(s) {}
    int64_t secs_ = 0;  // local wall-clock seconds, counted as if UTC
};

}  // namespace engine
