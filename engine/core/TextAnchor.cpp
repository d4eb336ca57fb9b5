/*
 * Turns an anchor name into its enum value, ignoring case and separators.
 */
#include "engine/core/TextAnchor.h"

#include <cctype>

namespace engine {

TextAnchor ParseTextAnchor(const std::string& name, TextAnchor def) {
    // The order must match the enum, because the index is cast to it: "Middle-Center" becomes
    // "middlecenter", index 4.
    static const char* names[] = {"upperleft",  "uppercenter",  "upperright", "middleleft", "middlecenter",
                                  "middleright", "lowerleft", "lowercenter", "lowerright"};
    std::string s;
    for (char c : name)
        if (c != '-' && c != '_' && c != ' ') s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 0; i < 9; ++i)
        if (s == names[i]) return static_cast<TextAnchor>(i);
    return def;
}

}  // namespace engine
