/*
 * Checks the filling of named blanks in a sentence and the writing of amounts, both grouped and
 * shortened. Amounts are run through an English and a Russian style, which differ in separators
 * and in the patterns for millions and billions.
 */
#include <gtest/gtest.h>

#include <limits>

#include "core/TextFormat.h"

using textformat::NumberStyle;

TEST(TextFormatTest, BlanksAreFilledByNameInTheLanguagesOwnOrder) {
    EXPECT_EQ(textformat::FillIn("Buy the {ship} for {price}?", {{"ship", "Bireme"}, {"price", "9"}}),
              "Buy the Bireme for 9?");
    // The price comes first here although the ship is first in the list of values: the sentence
    // alone decides the order.
    EXPECT_EQ(textformat::FillIn("{price} за «{ship}»", {{"ship", "Бирема"}, {"price", "9"}}), "9 за «Бирема»");
    // A blank nobody fills, and a lone brace, stay as written.
    EXPECT_EQ(textformat::FillIn("{a} {b} {c", {{"a", "1"}}), "1 {b} {c");
}

TEST(TextFormatTest, AmountsAreGroupedAndShortenedAboveSixDigits) {
    // The default style is the English one; the Russian one replaces its separators and patterns,
    // where {n} marks the place of the shortened number.
    const NumberStyle english;
    NumberStyle russian;
    russian.group = "\u00a0";
    russian.decimal = ",";
    russian.million = "{n}\u00a0млн";
    russian.billion = "{n}\u00a0млрд";
    struct Case {
        int64_t value;
        const char* grouped;
        const char* shortEnglish;
        const char* shortRussian;
    } cases[] = {
        {0, "0", "0", "0"},
        {999, "999", "999", "999"},
        {1000, "1,000", "1,000", "1\u00a0000"},
        {999999, "999,999", "999,999", "999\u00a0999"},
        {1000000, "1,000,000", "1M", "1\u00a0млн"},
        {1234567, "1,234,567", "1.23M", "1,23\u00a0млн"},
        {1205000, "1,205,000", "1.2M", "1,2\u00a0млн"},
        {12345678, "12,345,678", "12.3M", "12,3\u00a0млн"},
        {999999999, "999,999,999", "999M", "999\u00a0млн"},  // cut, never rounded up to a billion
        {std::numeric_limits<int32_t>::max(), "2,147,483,647", "2.14B", "2,14\u00a0млрд"},
        {-1234567, "-1,234,567", "-1.23M", "-1,23\u00a0млн"},
        {std::numeric_limits<int32_t>::min(), "-2,147,483,648", "-2.14B", "-2,14\u00a0млрд"},
    };
    // The short form cuts to three digits and drops a trailing zero of the fraction: 1205000 is
    // 1.205 million, cut to 1.20 and written 1.2M, while 12345678 gives 12.3M. Below a million it
    // equals the grouped form.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(textformat::Grouped(c.value, english), c.grouped);
        EXPECT_EQ(textformat::Short(c.value, english), c.shortEnglish);
        EXPECT_EQ(textformat::Short(c.value, russian), c.shortRussian);
    }
}
