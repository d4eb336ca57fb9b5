#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/resources/Resources.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/xml/ElementScan.h"
#include "tests/support/HarnessFixture.h"

using engine::PersistentStore;
using engine::testing::GameHarness;

namespace {

struct Language {
    std::string name, file;
};

std::vector<Language> Languages() {
    std::vector<Language> out;
    GameHarness probe;
    engine::ElementScan scan("XML_Store/XML_localization/langlist");
    while (scan.Next())
        if (!scan.IsEnd() && scan.Name() == "language")
            out.push_back({scan.Attr("name").value_or(""), scan.Attr("namefile").value_or("")});
    return out;
}

// Why a text does not fit its frame, or "" when it does: measured with the face and size it is drawn in,
// wrapped at the frame's width when the text wraps (no word broken inside), and for a best fit at a size
// no smaller than its floor.
std::string Misfit(engine::Text& text, const engine::Rect& box) {
    const int size = text.drawnFontSize();
    if (text.bestFit && size < std::min(text.minSize, text.fontSize))
        return "best fit below its floor " + std::to_string(text.minSize);
    engine::TextLayoutSettings st;
    st.font = text.font;
    st.fontSize = size;
    st.fontStyle = text.fontStyle;
    st.lineSpacing = text.lineSpacing;
    st.wrap = text.wrap;
    st.rectSize = {box.width, 0};
    const engine::Vector2 need =
        text.wrap ? engine::TextLayout::Layout(text.text, st).size : engine::TextLayout::PreferredSize(text.text, st);
    std::ostringstream why;
    if (need.x > box.width + 0.5f) why << "width " << need.x << " > " << box.width << " ";
    if (need.y > box.height + 0.5f) why << "height " << need.y << " > " << box.height << " ";
    if (text.wrap) {
        std::istringstream words(text.text);
        for (std::string w; words >> w;)
            if (engine::TextLayout::PreferredSize(w, st).x > box.width + 0.5f) why << "word \"" << w << "\" wider ";
    }
    if (!why.str().empty()) why << "at size " << size;
    return why.str();
}

// The top-level object a text belongs to (its panel's canvas), or the nearest canvas under it for the menu.
std::string PanelOf(engine::GameObject* go) {
    engine::Transform* t = go->transform;
    while (t->parent()) t = t->parent();
    return t->gameObject->name;
}

struct Tally {
    int texts = 0;
    std::vector<std::string> misfits;
};
using Table = std::map<std::string, std::map<std::string, Tally>>;  // panel -> language -> tally

// Every drawn text of the scene as it stands: active, with something to say, in a frame of some size.
// Hidden list ids ("t_id") carry data, not words, and are left out.
void Measure(GameHarness& h, const std::string& language, Table& table, std::set<std::string>& seen) {
    std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* go) {
        if (!go->activeSelf()) return;
        if (auto* text = go->GetComponent<engine::Text>(); text && text->enabled && go->name != "t_id" &&
                                                          !text->text.empty() && text->fontSize > 0) {
            const engine::Rect box = engine::RectTransform::LocalRectOf(go);
            if (box.width > 0 && box.height > 0 && seen.insert(go->Path() + "\n" + text->text).second) {
                Tally& t = table[PanelOf(go)][language];
                ++t.texts;
                const std::string why = Misfit(*text, box);
                if (!why.empty()) t.misfits.push_back(go->Path() + " \"" + text->text + "\": " + why);
            }
        }
        for (engine::Transform* child : go->transform->children()) walk(child->gameObject);
    };
    for (engine::GameObject* root : h.runtime().scene().roots()) walk(root);
}

// A player some way in: two ships and a free berth, a full purse, a level that opens missions, goods in the
// hold, in Heliopolis.
void RichStore(const Language& l, bool tutorialDone = true) {
    testsupport::PlayedStore({.language = l.name, .langfile = l.file, .tutorialDone = tutorialDone});
    PersistentStore::SetString("prefab2", "goEgyptBireme1");
    PersistentStore::SetString("prefab3", "");
    PersistentStore::SetInt("silver", 1234567);
    PersistentStore::SetInt("gold", 98765);
    PersistentStore::SetInt("score", 1499);
    PersistentStore::SetInt("level", 2);
    PersistentStore::SetString("cityxml", "heliopolis");
    PersistentStore::SetString("gomap", "goHeliopolis");
    for (const char* g : {"iron", "lead", "copper", "stone", "grain", "purple", "fish", "wood", "brick", "amphore",
                          "textile", "salt", "marble", "dates", "incense", "spices", "wine", "olive", "oliveoil",
                          "grapes", "glass"})
        PersistentStore::SetInt(g, 12345);
}

// Every value of one attribute over the elements of a table.
std::vector<std::string> Column(const std::string& table, const std::string& element, const std::string& attr) {
    std::vector<std::string> out;
    if (!engine::Resources::Find(table, ".xml")) return out;
    engine::ElementScan scan(table);
    while (scan.Next())
        if (!scan.IsEnd() && scan.Name() == element)
            if (auto v = scan.Attr(attr); v && !v->empty()) out.push_back(*v);
    return out;
}

// Each string in the frame that shows such strings, measured as it would be drawn there.
void Sweep(GameHarness& h, const std::string& framePath, const std::vector<std::string>& strings,
           const std::string& language, Table& table) {
    engine::GameObject* go = h.Find(framePath);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    ASSERT_NE(text, nullptr) << framePath;
    const std::string before = text->text;
    const engine::Rect box = engine::RectTransform::LocalRectOf(go);
    Tally& t = table[PanelOf(go) + " (every entry)"][language];
    for (const std::string& s : strings) {
        text->SetText(s);
        ++t.texts;
        const std::string why = Misfit(*text, box);
        if (!why.empty()) t.misfits.push_back(framePath + " \"" + s + "\": " + why);
    }
    text->SetText(before);
}

const char* const kMenu = "CanvasUI/ScrollView";

}  // namespace

// Every text of every panel, in every language the language list names, fits the frame it is drawn in.
// The panels are seen as the player meets them: the map and a city with their menus, lists and dialogs
// open, a victory with its level, a battle with its pause panel, and the tutorial's last panel in the arena.
// Prints the table of panels by languages; a text that does not fit is named with its path and its words.
TEST(EveryTextFitsTest, EveryPanelInEveryLanguage) {
    const std::vector<Language> languages = Languages();
    ASSERT_GE(languages.size(), 2u);
    Table table;
    const std::string menuLeft = std::string(kMenu) + "Left/Viewport/Content/";
    const std::string menuRight = std::string(kMenu) + "Right/Viewport/Content/";
    for (const Language& l : languages) {
        SCOPED_TRACE(l.name);
        std::set<std::string> seen;  // path and words: a text seen again in another scene is counted once
        // A scene as it starts, then after each step of play; one harness (and store) for the language.
        GameHarness h;
        auto situation = [&](const char* scene, const std::function<void()>& store,
                             const std::vector<std::function<void(GameHarness&)>>& steps) {
            {
                PersistentStore::Batch batch;
                store();
            }
            h.LoadScene(scene);
            h.Step(3);
            Measure(h, l.name, table, seen);
            for (const auto& step : steps) {
                step(h);
                Measure(h, l.name, table, seen);
            }
        };
        auto click = [](const std::string& path) {
            return [path](GameHarness& h) { EXPECT_TRUE(h.Click(path)) << path; h.Step(1); };
        };
        const std::string yard = "CanvasShipyard/Panel/Panel/", fleet = "CanvasPlayerData/Panel/Panel/";
        situation("1_StrategicMap", [&] { RichStore(l); },
                  {click(menuRight + "ImagePrefab2/btnShipyard"), click(yard + "Detail/btnBuy"),
                   click(yard + "CanvasConfirm/Panel/Image/btnNo"), click(yard + "btnClose"),
                   click(menuRight + "ImagePrefab1/btnPlayerData"),
                   click(fleet + "ScrollView/Content/ItemPlayerData2/btnSell")});
        situation("2_SceneCity", [&] { RichStore(l); },
                  {click(menuLeft + "ImagePrefab2/btnMission"),
                   click("CanvasMission/Panel/Panel/ScrollView/Content/ItemMission0/btn"), [&](GameHarness& h) {
                       const std::string missions = "XML_Store/XML_mission/";
                       std::vector<std::string> titles, texts;
                       for (int i = 0; i < 64; ++i) {
                           const std::string file = missions + "mission" + std::to_string(i) + "/" + l.file;
                           for (auto& t : Column(file, "mission", "title")) titles.push_back(t);
                           for (auto& t : Column(file, "mission", "text")) texts.push_back(t);
                       }
                       EXPECT_GE(titles.size(), 10u);
                       Sweep(h, "CanvasMission/Panel/Panel/ScrollView/Content/ItemMission0/btn/Text", titles, l.name,
                             table);
                       Sweep(h, "CanvasMission/Panel/Panel/Detail/t_text", texts, l.name, table);
                       const auto messages = Column("XML_Store/XML_message/" + l.file, "message", "text");
                       EXPECT_GE(messages.size(), 5u);
                       Sweep(h, "CanvasMessage/Panel/Panel/Image/Text", messages, l.name, table);
                       const auto ships = Column("XML_Store/XML_ship/lang_ship/" + l.file, "ship", "text");
                       Sweep(h, yard + "ScrollView/ViewPort/Content/ItemShip0/t_type", ships, l.name, table);
                       Sweep(h, yard + "Detail/g_type", ships, l.name, table);
                       Sweep(h, fleet + "ScrollView/Content/ItemPlayerData1/txtType", ships, l.name, table);
                       const auto goods = Column("XML_Store/XML_goods/lang_goods/" + l.file, "goods", "text");
                       Sweep(h, "CanvasGoods/Panel/Panel/ScrollView/ViewPort/Content/ItemGoods/t_name", goods, l.name,
                             table);
                   }});
        // Home from a victory that crosses a level: the victory panel, then the new level's notice.
        situation("2_SceneCity",
                  [&] {
                      RichStore(l);
                      PersistentStore::SetInt("add_silver", 4321);
                      PersistentStore::SetInt("add_score", 600);
                  },
                  {click("CanvasWinBattle/Panel/Panel/btnClose")});
        // A battle: its screen and pause panel; the tutorial's arena with its last panel.
        situation("4_ArenaScene", [&] { RichStore(l); }, {[](GameHarness& h) { h.Key("Escape"); }});
        situation("4_ArenaScene",
                  [&] {
                      RichStore(l, false);
                      for (int i = 0; i < 4; ++i) PersistentStore::SetInt(testsupport::kTutorialKeys[i], i < 3);
                      PersistentStore::SetString("arena_scene", "arena_scene1v1");
                      PersistentStore::SetString("nameTargetGO", "goMission0Target1");
                  },
                  {click("CanvasTutorial1/CanvasPirates6OpenCinema/imgPirates6OpenCinema/btnOpenCinema1"),
                   click("CanvasTutorial1/CanvasPirates7OpenCinema/imgPirates7OpenCinema/btnOpenCinema2")});
    }
    std::ostringstream out;
    out << "| panel |";
    for (const Language& l : languages) out << " " << l.name << " |";
    out << "\n|---|";
    for (size_t i = 0; i < languages.size(); ++i) out << "---|";
    out << "\n";
    int misfits = 0;
    for (const auto& [panel, byLanguage] : table) {
        out << "| " << panel << " |";
        for (const Language& l : languages) {
            auto it = byLanguage.find(l.name);
            if (it == byLanguage.end()) {
                out << " - |";
                continue;
            }
            const Tally& t = it->second;
            out << " " << (t.texts - static_cast<int>(t.misfits.size())) << "/" << t.texts << " |";
            for (const std::string& m : t.misfits) ADD_FAILURE() << l.name << ": " << m;
            misfits += static_cast<int>(t.misfits.size());
        }
        out << "\n";
    }
    std::cout << "Texts fitting their frames (fitting/measured):\n" << out.str();
    EXPECT_EQ(misfits, 0);
}
