#pragma once
// Texts built from the localized tables: patterns with named blanks
// ("Buy the {ship}?"), so each language orders its words as it likes, and
// numbers written the way the language writes them (digit groups, and the
// short form of large amounts). Every word comes from the UI text table; a
// new language only needs its table.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

class LocalizedTable;

namespace textformat {

// Replaces every "{name}" of the pattern by its value; unknown blanks stay as written.
std::string FillIn(const std::string& pattern, std::initializer_list<std::pair<const char*, std::string>> values);

// How a language writes numbers (UI texts "NumGroup", "NumDecimal", "NumMillion", "NumBillion").
struct NumberStyle {
    std::string group = ",";          // between groups of three digits
    std::string decimal = ".";        // before the fraction of a short form
    std::string million = "{n}M";     // the short form's patterns
    std::string billion = "{n}B";

    // Reads the style from the UI table of loc's language; what a table lacks keeps the English form.
    static NumberStyle From(const LocalizedTable& loc);
};

// All digits, grouped by three: 1234567 -> "1,234,567".
std::string Grouped(int64_t value, const NumberStyle& style = {});
// Grouped up to six digits; above that three significant digits with the
// million or billion pattern, cut rather than rounded (1234567 -> "1.23M",
// 999999999 -> "999M"), so a short form never claims more than there is.
std::string Short(int64_t value, const NumberStyle& style = {});

}  // namespace textformat
