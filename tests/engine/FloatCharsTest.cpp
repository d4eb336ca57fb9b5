/*
 * Holds the engine's own float writing and reading against std::to_chars and std::from_chars.
 * Writing is compared as text, over chosen edge values and then random bit patterns. Reading is
 * compared by error code with both the table and the library, and by length and value with the
 * table.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "engine/core/FloatChars.h"

namespace {

// to_chars writes no terminator, so r.ptr marks the end. The shortest form of a float fits easily
// in 64 characters.
std::string Std(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// "(error)" equals no text Std returns, so a failed write shows up as a mismatch.
std::string Portable(float v) {
    char buf[64];
    auto r = engine::portable::FloatToChars(buf, buf + sizeof buf, v);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : "(error)";
}

// The browser build writes the store's floats, layouts and dumps with the C
// library: every text must be the one the desktop writes, byte for byte.
TEST(FloatChars, PortableWritingMatchesTheStandardLibrary) {
    const float table[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 0.5f, 100.0f, 1e10f, 123456.0f, 1234567.0f,
                           12345678.0f, 1e-5f, 3.4028235e38f, 1.17549435e-38f, 1e-45f, 0.3f, 2.5e-3f,
                           65536.0f, 1e7f, 1e8f, -42.125f, std::numeric_limits<float>::infinity()};
    for (float v : table) EXPECT_EQ(Portable(v), Std(v)) << v;
    // The fixed seed repeats the same patterns on each run; drawing bits rather than values also
    // reaches subnormals and huge exponents.
    std::mt19937 gen(7);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 20000; ++i) {
        uint32_t b = bits(gen);
        float v;
        std::memcpy(&v, &b, sizeof v);
        if (std::isnan(v)) continue;
        ASSERT_EQ(Portable(v), Std(v)) << "bits " << b;
    }
    // 1234.5 needs six characters and the buffer has three.
    char small[3];
    EXPECT_EQ(engine::portable::FloatToChars(small, small + sizeof small, 1234.5f).ec, std::errc::value_too_large);
}

TEST(FloatChars, PortableReadingKeepsTheStandardShape) {
    struct Case {
        const char* text;
        std::errc ec;
        size_t used;
        float value;
    } cases[] = {
        {"1.5", std::errc(), 3, 1.5f},      {"-0.25x", std::errc(), 5, -0.25f},  {"1e3", std::errc(), 3, 1000.0f},
        {"+1", std::errc::invalid_argument, 0, 0},  {" 1", std::errc::invalid_argument, 0, 0},
        {"", std::errc::invalid_argument, 0, 0},    {"abc", std::errc::invalid_argument, 0, 0},
        {"0x10", std::errc(), 1, 0.0f},     {"1e60", std::errc::result_out_of_range, 4, 0},
    };
    for (const Case& c : cases) {
        float got = 0, want = 0;
        const char* end = c.text + std::strlen(c.text);
        auto p = engine::portable::FloatFromChars(c.text, end, got);
        auto s = std::from_chars(c.text, end, want);
        EXPECT_EQ(p.ec, c.ec) << c.text;
        EXPECT_EQ(p.ec, s.ec) << c.text;
        // used counts the characters consumed: "0x10" stops after the 0, giving 1, while "1e60" is
        // consumed whole although its value does not fit.
        if (c.ec != std::errc::invalid_argument) {
            EXPECT_EQ(p.ptr - c.text, static_cast<long>(c.used)) << c.text;
        }
        if (c.ec == std::errc()) {
            EXPECT_EQ(got, c.value) << c.text;
        }
    }
}

}  // namespace
