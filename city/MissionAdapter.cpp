/*
 * Lists the missions open to the player and, when there are none, writes advice on how to get
 * further. Start copies language, city and level from the store and builds the list once; each
 * entry of the mission file is dropped, listed as open, or held back as too high in level. The
 * battle files supply the rewards and the enemy, and the ship table supplies the suggested
 * purchase. Update watches for the panel being opened and rewrites the advice then, from the
 * score, purse and ship stored at that moment. The level stays the one read at the start.
 */
#include "city/MissionAdapter.h"

#include <algorithm>
#include <vector>

#include "city/CanvasUI.h"
#include "city/PriceText.h"
#include "city/ShipyardAdapter.h"
#include "core/Level.h"
#include "core/Names.h"
#include "core/ShipTable.h"
#include "core/StoreKeys.h"
#include "panels/PanelParts.h"
#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(MissionAdapter);

using engine::GameObject;
using engine::PersistentStore;

namespace {
constexpr const char* kOwner = "MissionAdapter";
}

// The members are filled before BuildList, which filters by s_gomap and i_level and takes its
// titles from the s_langfile texts.
void MissionAdapter::Start() {
    s_langfile = PersistentStore::GetString(keys::kLangfile);
    s_gomap = PersistentStore::GetString(keys::kGomap);
    i_level = PersistentStore::GetInt(keys::kLevel);
    loc_.SetLangfile(s_langfile);
    if (!s_langfile.empty()) style_ = textformat::NumberStyle::From(loc_);
    std::string scene = engine::SceneManager::ActiveSceneName();
    // In other scenes no list is built and nothingOpen_ stays false, so Update leaves the sheet
    // alone.
    if (scene == scenes::kMap) BuildList(false);
    else if (scene == scenes::kCity) BuildList(true);
}

// Entries are collected first and added afterwards, because the greyed level is known only once
// the whole file has been read, and open missions have to come before greyed ones.
void MissionAdapter::BuildList(bool cityOnly) {
    GameObject* content = PanelParts::Find(kOwner, kContent);
    std::vector<Entry> open, later;
    engine::ElementScan scan(kMissionList);
    while (scan.Next()) {
        if (scan.IsEnd() || scan.Name() != "mission") continue;
        Entry e;
        e.id = scan.Attr("id").value_or("");
        // This number names the item in the list, and MarkChosen finds the item again by it.
        e.number = PanelParts::ParseDecimal("mission id", e.id);
        e.level = PanelParts::ParseDecimal("level of mission " + e.id, scan.Attr("level").value_or(""));
        e.name = scan.Attr("name").value_or("");
        e.city = scan.Attr("go_city").value_or("");
        e.target = scan.Attr("target").value_or("");
        e.folder = scan.Attr("xmlfolder").value_or("");
        e.gold = scan.Attr("gold").value_or("");
        if (cityOnly && e.city != s_gomap) continue;
        // An empty target names no key; such a mission is never completed.
        bool dead = !e.target.empty() && PersistentStore::GetString(keys::Beaten(e.target)) == keys::kDead;
        // A completed mission is never shown, so it is never built either.
        if (dead) continue;
        (i_level >= e.level ? open : later).push_back(e);
    }
    for (const Entry& e : open) AddItem(content, e, false);
    // The missions of the next level with any, greyed: the next goal in view.
    int next = -1;
    // Finds the lowest level among the held-back missions; -1 means none seen yet. For a player of
    // level 3 and missions of levels 7, 5, 5 and 9, this gives 5, and the two missions of level 5
    // are added.
    for (const Entry& e : later)
        if (next < 0 || e.level < next) next = e.level;
    for (const Entry& e : later)
        if (e.level == next) AddItem(content, e, true);
    PanelParts::ScrollToTop(gameObject);

    const std::string current = PersistentStore::GetString(keys::kMissionTarget);
    // This comes after the items are added, since MarkChosen looks for them in the list. The test
    // for an empty target keeps a mission without one from being framed when none has been chosen.
    for (const Entry& e : open)
        if (!current.empty() && e.target == current) MarkChosen(e.number);
    // Both results are kept for Update, which needs them when the panel is opened again.
    nothingOpen_ = open.empty();
    lockedLeft_ = !later.empty();
    // With nothing to take there is nothing to find: Find is greyed, not a tap that does nothing.
    if (auto* find = PanelParts::ButtonAt(kOwner, kFind)) find->interactable = !nothingOpen_;
    // With open missions the sheet is left for MissionClick, which writes the chosen mission's
    // text into it.
    if (nothingOpen_)
        if (auto* sheet = PanelParts::TextAt(kOwner, "t_text")) sheet->SetText(NothingToDo(lockedLeft_));
}

void MissionAdapter::Update() {
    // A ship bought, sold or chosen since the list was built changes the hint.
    GameObject* panel = GameObject::Find(kPanel);
    // A panel missing from the scene counts as hidden.
    const bool shown = panel && PanelSwitch::IsShown(panel);
    // Writes just in the frame where the panel goes from hidden to shown, because NothingToDo
    // reads the whole ship table. shown_ starts out false, so a panel visible from the first frame
    // counts as opened.
    if (shown && !shown_ && nothingOpen_)
        if (auto* sheet = PanelParts::TextAt(kOwner, "t_text")) sheet->SetText(NothingToDo(lockedLeft_));
    shown_ = shown;
}

// Adds one item and fills it in. A failure to make the item, or to read its battle, does not stop
// the rest of the list.
void MissionAdapter::AddItem(GameObject* content, const Entry& e, bool locked) {
    GameObject* item = PanelParts::AddItem(kOwner, kItemTemplate, content, "ItemMission" + std::to_string(e.number));
    if (!item) return;
    // This text is how the id reaches MissionClick, which reads it when it starts. It is disabled
    // because it carries data and is not meant to be seen.
    if (auto* t = PanelParts::ChildText(kOwner, item, "t_id")) {
        t->SetText(e.id);
        t->enabled = false;
    }
    // LocalizeTitle builds its file path from this member, so it must be set before the call
    // below.
    s_xmlfolder = e.folder;
    if (auto* label = PanelParts::ChildText(kOwner, item, "btn/Text")) label->SetText(LocalizeTitle(e.name));

    // The parts below are the item's when its template has them.
    auto part = [item](const char* path) -> engine::Text* {
        engine::Transform* t = item->transform->Find(path);
        return t ? t->gameObject->GetComponent<engine::Text>() : nullptr;
    };
    std::string silver, score, enemy;
    // Reward fills the three strings as it reads, so those set before an error are still shown and
    // the others stay blank.
    try {
        Reward(e, silver, score, enemy);
    } catch (const engine::DataError& err) {
        // The mission is listed all the same; only what its battle pays is not known.
        engine::Log::Error(std::string("MissionAdapter: the battle of mission ") + e.id + " is not known: " + err.what());
    }
    // Text that is not a whole number is shown unchanged, so a missing reward leaves its field
    // empty instead of showing 0.
    auto number = [this](const std::string& text) {
        std::optional<int32_t> v = engine::ElementScan::ParseInt(text);
        return v ? textformat::Grouped(*v, style_) : text;
    };
    if (auto* t = part("p_reward/t_gold")) t->SetText(number(e.gold));
    if (auto* t = part("p_reward/t_silver")) t->SetText(number(silver));
    if (auto* t = part("p_reward/t_score")) t->SetText(number(score));
    if (auto* t = part("t_enemy"))
        t->SetText(enemy.empty() ? "" : textformat::FillIn(loc_.TextOr(TextTables::UI, "MissionEnemy", "{ship}"), {{"ship", enemy}}));
    if (auto* t = part("t_level"))
        t->SetText(textformat::FillIn(loc_.TextOr(TextTables::UI, locked ? "MissionLocked" : "MissionLevel", "{level}"),
                                      {{"level", std::to_string(e.level)}}));
    if (!locked) return;
    // Not yet to be taken: greyed, and its button does nothing.
    if (auto* btn = PanelParts::ChildButton(kOwner, item, "btn")) btn->interactable = false;
    // The colour is multiplied in, not assigned, so the item's parts stay distinct: white becomes
    // the grey itself, and a red of 0.8 becomes 0.44. Doing it twice would darken the item twice.
    const engine::Color grey{0.55f, 0.53f, 0.5f, 0.85f};
    std::vector<engine::Transform*> todo = {item->transform};
    // Walks the item and everything below it with a list of transforms still to visit. The order
    // does not matter, as each is reached once.
    while (!todo.empty()) {
        engine::Transform* t = todo.back();
        todo.pop_back();
        for (auto* g : t->gameObject->GetComponents<engine::Graphic>()) g->SetColor(g->color * grey);
        for (engine::Transform* c : t->children()) todo.push_back(c);
    }
}

// Goes from the mission's target to the battle of that name, from there to the battle's file, and
// from the enemy's prefab to its ship type. Whatever is not found leaves its string as the caller
// passed it. Read errors are left to AddItem to catch.
void MissionAdapter::Reward(const Entry& e, std::string& silver, std::string& score, std::string& enemy) const {
    std::optional<std::string> file =
        engine::ElementScan::LastMatch("XML_Store/XML_enemy/ArenaScene/arenalist", "battle", "name", e.target, "xmlfile");
    if (!file) return;
    std::string prefab;
    engine::ElementScan battle("XML_Store/XML_enemy/ArenaScene/" + *file);
    while (battle.Next()) {
        if (battle.IsEnd()) continue;
        if (battle.Name() == "money") silver = battle.Attr("silver").value_or(silver);
        if (battle.Name() == "score") score = battle.Attr("score").value_or(score);
        // The first enemy with a prefab names the ship, while for money and score a later element
        // replaces an earlier one.
        if (battle.Name() == "enemy" && prefab.empty()) prefab = battle.Attr("prefab").value_or("");
    }
    if (prefab.empty()) return;
    if (auto ship = shiptable::ByTemplate(prefab)) enemy = loc_.LookupShipType(ship->Text("type"));
}

// Finds items by name in the scene and needs no adapter instance, so MissionClick can call it too.
// The name must be formed as in AddItem. Setting each frame on or off also removes the frame of
// the previous choice.
void MissionAdapter::MarkChosen(int id) {
    GameObject* content = GameObject::Find(kContent);
    if (!content) return;
    const std::string name = "ItemMission" + std::to_string(id);
    for (engine::Transform* item : content->transform->children())
        if (engine::Transform* frame = item->Find("img_select")) frame->gameObject->SetActive(item->gameObject->name == name);
}

std::string MissionAdapter::NothingToDo(bool lockedLeft) const {
    auto ui = [this](const char* key) { return loc_.TextOr(TextTables::UI, key, ""); };
    const int score = PersistentStore::GetInt(keys::kScore);
    const int nextLevel = i_level + 1;
    // Level n starts at n times the points per level. If that were 1000, a player of level 2 with
    // a score of 2600 would need 3000 - 2600 = 400. The minimum of 1 matters when the score has
    // already passed the mark while i_level is still the old one.
    const int points = std::max(1, nextLevel * level::kPointsPerLevel - score);
    std::string text = lockedLeft ? textformat::FillIn(ui("MissionNone"), {{"points", textformat::Grouped(points, style_)},
                                                                          {"level", std::to_string(nextLevel)}})
                                  : ui("MissionNoneTop");

    // A stronger ship: more health and more weapons than the current one, the cheapest the shipyard sells.
    struct Ship {
        std::string prefab, type;
        int health = 0, weapons = 0, silver = 0, gold = 0;
    };
    // Missing health or weapons count as 0, but a missing price becomes -1, so that it can be told
    // from a price of 0. The filter below then keeps such a ship out of the offers.
    auto read = [](const engine::ElementScan& s) {
        Ship ship;
        ship.prefab = s.Attr("prefab").value_or("");
        ship.type = s.Attr("type").value_or("");
        ship.health = engine::ElementScan::ParseInt(s.Attr("health").value_or("")).value_or(0);
        for (const char* w : {"ballista", "catapult", "scorpio"})
            ship.weapons += engine::ElementScan::ParseInt(s.Attr(w).value_or("")).value_or(0);
        ship.silver = engine::ElementScan::ParseInt(s.Attr("silver").value_or("")).value_or(-1);
        ship.gold = engine::ElementScan::ParseInt(s.Attr("gold").value_or("")).value_or(-1);
        return ship;
    };
    const int slot = PersistentStore::GetInt(keys::kPrefabId);
    const std::string currentPrefab = slot >= 1 && slot <= 3 ? PersistentStore::GetString(keys::ShipSlot(slot)) : "";
    Ship current, best;
    bool found = false;
    std::vector<Ship> forSale;
    // Offers are only collected here and compared afterwards, because the current ship's record
    // may come later in the table than a ship for sale. If no record matches, current keeps its
    // zeros.
    shiptable::ForEach([&](const engine::ElementScan& scan) {
        Ship ship = read(scan);
        if (ship.prefab == currentPrefab) current = ship;
        if (scan.Attr("shipyard") == "true" && ship.silver >= 0 && ship.gold >= 0) forSale.push_back(ship);
    });
    for (const Ship& ship : forSale) {
        // Both values must be strictly higher. Against 100 health and 4 weapons, a ship with 150
        // and 4 is passed over and one with 120 and 5 qualifies. This also rules out the current
        // ship.
        if (ship.health <= current.health || ship.weapons <= current.weapons) continue;
        // Silver decides and gold only breaks a tie: 500 silver with 9 gold is preferred to 600
        // silver with none. On equal prices the earlier record stays.
        if (!found || ship.silver < best.silver || (ship.silver == best.silver && ship.gold < best.gold)) best = ship;
        found = true;
    }
    if (!found) return text;
    // Both currencies must suffice; otherwise the hint to save up is used.
    const bool affordable =
        best.silver <= PersistentStore::GetInt(keys::kSilver) && best.gold <= PersistentStore::GetInt(keys::kGold);
    text += "\n\n" + textformat::FillIn(ui(affordable ? "HintBetterShip" : "HintSaveShip"),
                                        {{"ship", loc_.LookupShipType(current.type)},
                                         {"better", loc_.LookupShipType(best.type)},
                                         {"price", PriceText::Price(loc_, best.silver, best.gold)}});
    return text;
}

// Reads the file to its end, so the last mission of that name supplies the title. s_text is filled
// along the way.
std::string MissionAdapter::LocalizeTitle(const std::string& s_name) {
    engine::ElementScan scan(TextFile(s_xmlfolder, s_langfile));
    while (scan.Next()) {
        if (scan.IsEnd() || scan.Name() != "mission" || scan.Attr("name") != s_name) continue;
        s_title = scan.Attr("title").value_or("");
        s_text = scan.Attr("text").value_or("");
    }
    return s_title;
}
