/*
 * Opens the goods panel on the strategic map or in a city and compares what it shows with the
 * quantities put in the store beforehand. The harness comes first in every test, then the store
 * values, then the scene load and the click that opens the panel. Shown turns the live rows of the
 * list into plain values, so a whole list is checked in one comparison, order included.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/city/PanelsFixture.h"

using engine::PersistentStore;
using engine::testing::GameHarness;
using namespace paneltest;

namespace {

constexpr const char* kList = "CanvasGoods/Panel/Panel/ScrollView/ViewPort/Content";

struct Listed {
    // All three are kept as the strings on screen, so a quantity of 4 is compared as "4" and the
    // icon by its sprite path.
    std::string name, quantity, icon;
    bool operator==(const Listed&) const = default;
};
// gtest prints the rows through this when two lists differ.
std::ostream& operator<<(std::ostream& os, const Listed& l) {
    return os << "{" << l.name << ", " << l.quantity << ", " << l.icon << "}";
}

// Reads the list from the live objects in child order. Each row that counts must have t_name,
// t_quantity and img with their components, because the pointers are followed unchecked.
std::vector<Listed> Shown(const GameHarness& h) {
    std::vector<Listed> out;
    for (engine::Transform* c : h.Find(kList)->transform->children()) {
        engine::GameObject* item = c->gameObject;
        // The reload test reads the list right after its click, without a Step, so rows already
        // marked for destruction must not be counted.
        if (!item->activeSelf() || item->destroyRequested()) continue;
        auto text = [&](const char* child) {
            auto* t = item->transform->Find(child)->gameObject->GetComponent<engine::Text>();
            return t->text;
        };
        out.push_back({text("t_name"), text("t_quantity"),
                       item->transform->Find("img")->gameObject->GetComponent<engine::Image>()->spritePath()});
    }
    return out;
}

// Returns void because ASSERT_TRUE leaves the function with a plain return.
void Open(GameHarness& h) {
    h.LoadScene("1_StrategicMap");
    h.Step(2);
    ASSERT_TRUE(h.Click(kOpenGoods));
}

}  // namespace

TEST(GoodsPanelTest, AnEmptyHoldListsNothingAndSaysSo) {
    GameHarness h(Panels());
    PlayedStore();
    Open(h);
    EXPECT_TRUE(Shown(h).empty());
    EXPECT_EQ(h.Text("CanvasGoods/Panel/Panel/t_empty"), "Your hold is empty. Win battles to bring home goods.");
}

TEST(GoodsPanelTest, HeldGoodsInKeyOrderWithNamesIconsAndQuantities) {
    GameHarness h(Panels());
    PlayedStore();
    PersistentStore::SetInt("salt", 4);
    PersistentStore::SetInt("iron", 2);
    PersistentStore::SetInt("glass", 1);
    Open(h);
    // The store was filled as salt, iron, glass, so this order comes neither from the writes nor
    // from the alphabet.
    EXPECT_EQ(Shown(h), (std::vector<Listed>{{"Iron", "2", "Canvas/Goods/ico/iron"},
                                             {"Salt", "4", "Canvas/Goods/ico/salt"},
                                             {"Glass", "1", "Canvas/Goods/ico/glass"}}));
    EXPECT_EQ(h.Find("CanvasGoods/Panel/Panel/t_empty"), nullptr);

    // Reload shows what the store holds now, once.
    PersistentStore::SetInt("iron", 0);
    PersistentStore::SetInt("wine", 9);
    ASSERT_TRUE(h.Click("CanvasGoods/Panel/Panel/btnReload"));
    // Iron at 0 drops out, and wine takes its place between salt and glass instead of going to the
    // end.
    EXPECT_EQ(Shown(h), (std::vector<Listed>{{"Salt", "4", "Canvas/Goods/ico/salt"},
                                             {"Wine", "9", "Canvas/Goods/ico/wine"},
                                             {"Glass", "1", "Canvas/Goods/ico/glass"}}));
}

TEST(GoodsPanelTest, GoodsMissingFromTheDataFilesKeepTheTemplateIconOrThePreviousName) {
    GameHarness h(Panels("paneldata"));
    PlayedStore();
    PersistentStore::SetInt("wine", 3);   // no name: the lookup before it (spices) names it
    PersistentStore::SetInt("glass", 5);  // no icon: the template's own
    PersistentStore::SetInt("salt", 1);
    Open(h);
    // Wine borrows only the name; its icon is still its own.
    EXPECT_EQ(Shown(h), (std::vector<Listed>{{"Salt", "1", "Canvas/Goods/ico/salt"},
                                             {"Spices", "3", "Canvas/Goods/ico/wine"},
                                             {"Glass", "5", "Canvas/Goods/ico/unknown"}}));
}

// More goods than the list shows at once: the list says that it goes on, until it is dragged to its end.
TEST(GoodsPanelTest, AListLongerThanItsViewSaysThatItScrolls) {
    for (int held : {2, 7}) {
        SCOPED_TRACE(held);
        GameHarness h;
        testsupport::PlayedStore({.tutorialDone = true});
        const char* keys[] = {"iron", "lead", "copper", "stone", "grain", "purple", "fish"};
        // Quantities run from 1 upwards, so none of the held goods is at zero and left out.
        for (int i = 0; i < held; ++i) PersistentStore::SetInt(keys[i], i + 1);
        PersistentStore::SetString("cityxml", "heliopolis");
        PersistentStore::SetString("gomap", "goHeliopolis");
        h.LoadScene("2_SceneCity");
        h.Step(2);
        ASSERT_TRUE(h.Click(paneltest::kOpenGoods));
        h.Step(2);
        const char* more = "CanvasGoods/Panel/Panel/p_more";
        if (held == 2) {
            EXPECT_EQ(h.Find(more), nullptr);
            continue;
        }
        ASSERT_NE(h.Find(more), nullptr);
        EXPECT_EQ(h.Text(std::string(more) + "/Text"), "Drag the list for more");
        // Position 1 is the far end of the scroll range; the Step after it lets the panel react
        // before the hint is looked up.
        h.Find("CanvasGoods/Panel/Panel/ScrollView")->GetComponent<engine::ScrollRect>()->SetHorizontalNormalizedPosition(1);
        h.Step(1);
        EXPECT_EQ(h.Find(more), nullptr);
    }
}
