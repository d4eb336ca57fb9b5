#pragma once
#include <optional>
#include <string>

#include "core/Names.h"
#include "engine/Engine.h"
#include "engine/ui/Button.h"

// The region picker: Egypt opens at once, Phoenicia is not ready yet, and
// Mesopotamia opens from the level the region list asks for. On the map the
// region is laid out at once; in a city the map is loaded to show it.
class OpenRegion : public engine::Component {
public:
    std::string s_name, s_name1, s_region, s_level;
    int i_level = 0;
    std::optional<engine::ElementScan> reader;
    engine::Button* btnEgypt = nullptr;
    engine::Button* btnPhoenicia = nullptr;
    engine::Button* btnMesopotamia = nullptr;

    static constexpr const char* kRegionList = "XML_Store/XML_region/regionlist";

    void Start() override;
    // The region list's "level" of the region named s_name.
    std::string CheckLevelRegion(const std::string& s_name);

    // The three buttons' actions.
    void ClickEgypt();
    void ClickPhoenicia();
    void ClickMesopotamia();

private:
    // A region the player cannot open says so on its picture: the level it
    // opens at, or that it comes later.
    void ShowLocks();
    void Open(const std::string& region);
    void ShowMessage(const std::string& picture, const std::string& key);
};
