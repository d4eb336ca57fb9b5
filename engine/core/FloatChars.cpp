/*
 * Converts floats to text and text to floats or doubles through the C library, in the result
 * shapes of std::to_chars and std::from_chars. Writing goes from Shortest, which builds the text,
 * to Put, which copies it into the caller's buffer. Reading goes through Read, which takes strtof
 * or strtod as a parameter. An Emscripten build routes the public functions to these portable
 * versions; other builds route them to the standard library.
 */
#include "engine/core/FloatChars.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine {

namespace {

std::to_chars_result Put(char* first, char* last, const std::string& text) {
    // Nothing is written when the text does not fit, and no terminator is added when it does, so
    // callers must use the returned pointer as the end.
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// The shortest of the fixed and the scientific form of the fewest digits that
// read back as `value`, as std::to_chars writes it (a tie goes to fixed).
std::string Shortest(float value) {
    // NaN must leave here, since it equals nothing and no precision below could match it. Infinity
    // prints without an exponent, which the parsing below relies on.
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    if (value == 0.0f) return std::signbit(value) ? "-0" : "0";
    char buf[64];
    int precision = 1;
    // Nine significant digits are enough for any float to read back exactly, so the loop finds a
    // match by then. 0.1f already matches at one digit, as "1e-01".
    for (; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    // buf: [-]d[.ddd]e[+-]XX
    std::string s = buf;
    const bool negative = s[0] == '-';
    if (negative) s.erase(0, 1);
    const size_t e = s.find('e');
    // Drops the point: "1.25e+01" gives digits "125" and exponent 1, while "1e-01" has no fraction
    // to take.
    std::string digits = s.substr(0, 1) + (e > 2 ? s.substr(2, e - 2) : "");
    const int exponent = std::atoi(s.c_str() + e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string scientific = digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + "e" +
                             (exponent < 0 ? "-" : "+") + (std::abs(exponent) < 10 ? "0" : "") +
                             std::to_string(std::abs(exponent));
    std::string fixed;
    const int n = static_cast<int>(digits.size());
    if (exponent >= n - 1) {
        // A whole number is written with every digit of its exact value, as std::to_chars does.
        char whole[64];
        // The sign was stripped above and returns at the end, hence fabs. The largest float has 39
        // digits, so the buffer holds any value.
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
        fixed = whole;
    } else if (exponent >= 0) {
        // Digits "125" with exponent 1 become "12.5".
        fixed = digits.substr(0, static_cast<size_t>(exponent + 1)) + "." + digits.substr(static_cast<size_t>(exponent + 1));
    } else {
        // Digits "15" with exponent -4 get three zeros after the point: "0.00015".
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }
    // 10000 ties at five characters with "1e+04" and stays fixed; 100000 is longer than "1e+05"
    // and turns scientific.
    const std::string& best = fixed.size() <= scientific.size() ? fixed : scientific;
    return (negative ? "-" : "") + best;
}

// from_chars' shape: no leading space or '+', no hexadecimal without being asked.
template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value, T (*convert)(const char*, char**)) {
    const char* p = first;
    if (p < last && *p == '-') ++p;
    // strtof and strtod would skip leading spaces and accept '+', so the first character is
    // checked before they run.
    if (p == last || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.' || *p == 'i' || *p == 'I' ||
                       *p == 'n' || *p == 'N'))
        return {first, std::errc::invalid_argument};
    if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        value = 0;  // from_chars reads the "0" and stops at the x
        return {p + 1, std::errc()};
    }
    // The C functions need a terminated string, and the caller's range may have none.
    const std::string text(first, last);
    char* end = nullptr;
    // Cleared first, because a successful conversion leaves an older ERANGE in place.
    errno = 0;
    const T v = convert(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    // Carries the stop position in the copy back to the caller's text.
    const char* stop = first + (end - text.c_str());
    // On this and the other error returns, value keeps what it held.
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = v;
    return {stop, std::errc()};
}

float ToFloat(const char* s, char** end) { return std::strtof(s, end); }
double ToDouble(const char* s, char** end) { return std::strtod(s, end); }

}  // namespace

namespace portable {
std::to_chars_result FloatToChars(char* first, char* last, float value) { return Put(first, last, Shortest(value)); }
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return Read<float>(first, last, value, &ToFloat);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return Read<double>(first, last, value, &ToDouble);
}
}  // namespace portable

#if defined(__EMSCRIPTEN__)
std::to_chars_result FloatToChars(char* first, char* last, float value) {
    return portable::FloatToChars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return portable::FloatFromChars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return portable::FloatFromChars(first, last, value);
}
#else
std::to_chars_result FloatToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result FloatFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#endif

}  // namespace engine
