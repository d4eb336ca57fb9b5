#pragma once
#include <string>

#include "engine/Engine.h"

namespace engine {
class Button;
}

// The button of one language-picker item: makes its entry the player's
// language and loads the strategic map again.
class LanguageClick : public engine::Component {
public:
    engine::GameObject* go_id = nullptr;  // the item's hidden "t_id"
    std::string s_id;                     // its text
    int index = 0;                        // that text as a number
    engine::Button* myselfButton = nullptr;
    std::string s_name, s_id1;            // the list entry last read

    void Start() override;
    // Every entry whose id is idx stores its name as "language", selects the
    // language and reloads the map; the last one decides.
    void GetLanguageDetail(int idx);
};
