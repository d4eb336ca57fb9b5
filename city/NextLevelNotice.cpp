/*
 * Builds the text of a level-up notice and holds the panel back while a battle outcome panel is on
 * screen. Announce writes the text at once and sets b_pending; Update then shows the panel on the
 * first call that finds no outcome panel open. Text scans the city, region and mission lists for
 * entries whose level lies in the range just gained, using the language tables that Start reads.
 */
#include "city/NextLevelNotice.h"

#include "core/Names.h"
#include "core/TextFormat.h"
#include "panels/PanelParts.h"
#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(NextLevelNotice);

using engine::GameObject;

namespace {
constexpr const char* kOwner = "NextLevelNotice";

// The range excludes from and includes to: for a rise from 3 to 5, levels 4 and 5 count and 3 does
// not, so the next rise, from 5, repeats nothing. A missing or unreadable level counts as not
// opened.
bool Opens(const std::optional<std::string>& levelText, int from, int to) {
    std::optional<int32_t> level = levelText ? engine::ElementScan::ParseInt(*levelText) : std::nullopt;
    return level && *level > from && *level <= to;
}
}  // namespace

void NextLevelNotice::Start() { loc_.ReadLangfile(); }

std::string NextLevelNotice::Text(int from, int to) const {
    auto ui = [this](const char* key) { return loc_.TextOr(TextTables::UI, key, ""); };
    std::string cities, regions;
    int missions = 0;
    auto add = [](std::string& list, const std::string& name) {
        // An empty name is dropped before the separator is added, so the list never shows a stray
        // comma.
        if (name.empty()) return;
        if (!list.empty()) list += ", ";
        list += name;
    };
    {
        engine::ElementScan scan(files::kCityList);
        while (scan.Next())
            if (!scan.IsEnd() && scan.Name() == "city" && Opens(scan.Attr("level"), from, to))
                add(cities, loc_.TextOr(TextTables::CityNames, scan.Attr("gomap").value_or(""),
                                        scan.Attr("name").value_or("")));
    }
    {
        // A region the language has no name for is not one the map opens yet.
        engine::ElementScan scan("XML_Store/XML_region/regionlist");
        while (scan.Next())
            if (!scan.IsEnd() && scan.Name() == "region" && Opens(scan.Attr("level"), from, to))
                add(regions, loc_.TextOr(TextTables::UI, "Region_" + scan.Attr("name").value_or(""), ""));
    }
    {
        engine::ElementScan scan("XML_Store/XML_mission/missionlist");
        while (scan.Next())
            if (!scan.IsEnd() && scan.Name() == "mission" && Opens(scan.Attr("level"), from, to)) ++missions;
    }
    std::string text = textformat::FillIn(ui("NextLevelReached"), {{"level", std::to_string(to)}});
    if (cities.empty() && regions.empty() && missions == 0) return text + "\n" + ui("NextLevelLater");
    text += "\n" + ui("NextLevelOpens");
    if (!cities.empty()) text += "\n" + textformat::FillIn(ui("NextLevelCities"), {{"list", cities}});
    if (!regions.empty()) text += "\n" + textformat::FillIn(ui("NextLevelRegions"), {{"list", regions}});
    if (missions > 0) text += "\n" + textformat::FillIn(ui("NextLevelMissions"), {{"n", std::to_string(missions)}});
    return text;
}

void NextLevelNotice::Announce(int from, int to) {
    // The notice comes whatever its text can say: a list that cannot be read leaves the general words.
    b_pending = true;
    std::string text;
    try {
        text = Text(from, to);
    } catch (const engine::DataError& e) {
        engine::Log::Error(std::string("NextLevelNotice: what the level opens is not known: ") + e.what());
    }
    // After a DataError text is still empty, and the panel keeps the words it already has.
    if (!text.empty())
        if (auto* t = PanelParts::TextAt(kOwner, std::string(kPanel) + "/Panel/Panel/Text")) t->SetText(text);
    // With no outcome panel in the way, the notice opens within this call.
    Update();
}

bool NextLevelNotice::OutcomeShown() const {
    for (const char* name : kOutcomePanels)
        if (GameObject* panel = GameObject::Find(name); panel && PanelSwitch::IsShown(panel)) return true;
    return false;
}

void NextLevelNotice::Update() {
    if (!b_pending || OutcomeShown()) return;
    // Cleared so the notice opens once; left set, the next frame would reopen a panel the player
    // had closed.
    b_pending = false;
    PanelSwitch::Show(kPanel, true);
    PanelSwitch::SetMapDragging(false);
}
