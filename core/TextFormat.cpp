/*
 * Fills named blanks in patterns and writes whole numbers in a language's style. Short hands
 * amounts below a million to Grouped and cuts larger ones to a few digits, which FillIn puts into
 * the million or billion pattern. Both number functions work on the unsigned magnitude and add the
 * minus sign last.
 */
#include "core/TextFormat.h"

#include "core/LocalizedTable.h"

namespace textformat {

std::string FillIn(const std::string& pattern, std::initializer_list<std::pair<const char*, std::string>> values) {
    std::string out;
    out.reserve(pattern.size());
    size_t i = 0;
    while (i < pattern.size()) {
        if (pattern[i] == '{') {
            size_t end = pattern.find('}', i);
            if (end != std::string::npos) {
                std::string name = pattern.substr(i + 1, end - i - 1);
                const std::string* value = nullptr;
                for (const auto& [n, v] : values)
                    if (name == n) value = &v;
                if (value) {
                    // The value goes straight to the output and is not searched for blanks, so
                    // braces inside it stay as text.
                    out += *value;
                    i = end + 1;
                    continue;
                }
            }
        }
        // Only one character is copied, so the search resumes right behind an unknown or unclosed
        // brace: in "{a{ship}" the blank {ship} is still filled.
        out += pattern[i++];
    }
    return out;
}

NumberStyle NumberStyle::From(const LocalizedTable& loc) {
    NumberStyle s;
    s.group = loc.TextOr(TextTables::UI, "NumGroup", s.group);
    s.decimal = loc.TextOr(TextTables::UI, "NumDecimal", s.decimal);
    s.million = loc.TextOr(TextTables::UI, "NumMillion", s.million);
    s.billion = loc.TextOr(TextTables::UI, "NumBillion", s.billion);
    return s;
}

std::string Grouped(int64_t value, const NumberStyle& style) {
    // The magnitude as unsigned, so the most negative value has one too.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left are a multiple of three: in 1234567 before the
        // 2 (six left) and the 5 (three left).
        if (i > 0 && (digits.size() - i) % 3 == 0) out += style.group;
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

std::string Short(int64_t value, const NumberStyle& style) {
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (magnitude < 1000000) return Grouped(value, style);
    const bool billions = magnitude >= 1000000000ULL;
    const uint64_t unit = billions ? 1000000000ULL : 1000000ULL;
    // Three significant digits, cut: 1.23, 12.3, 123 (and beyond for huge billions).
    uint64_t whole = magnitude / unit;
    std::string n = std::to_string(whole);
    int decimals = whole < 10 ? 2 : whole < 100 ? 1 : 0;
    if (decimals > 0) {
        uint64_t scale = decimals == 2 ? 100 : 10;
        // For 1050000 this is 50000 / 10000 = 5, padded below to "05"; without the zero it would
        // read 1.5M instead of 1.05M.
        uint64_t fraction = (magnitude % unit) / (unit / scale);
        std::string f = std::to_string(fraction);
        while (static_cast<int>(f.size()) < decimals) f = "0" + f;
        while (!f.empty() && f.back() == '0') f.pop_back();  // 1.20M reads 1.2M
        if (!f.empty()) n += style.decimal + f;
    }
    std::string text = FillIn(billions ? style.billion : style.million, {{"n", n}});
    return value < 0 ? "-" + text : text;
}

}  // namespace textformat
