/*
 * Seeds the persistent store with quantities of goods, opens the goods panel on the strategic map
 * and compares the rows on screen with expected name, quantity and icon path. Open loads the scene
 * and presses the menu button, and Shown then reads the rows back from the scene objects.
 * Quantities are stored before Open, and a later change is followed by a click on the reload
 * button before the rows are read again.
 */
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/city/PanelsFixture.h"

using engine::PersistentStore;
using engine::testing::GameHarness;
using namespace paneltest;

namespace {

constexpr const char* kList = "CanvasGoods/Panel/Panel/ScrollView/ViewPort/Content";

struct Listed {
    std::string name, quantity, icon;
    bool operator==(const Listed&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Listed& l) {
    return os << "{" << l.name << ", " << l.quantity << ", " << l.icon << "}";
}

// Rows come back in child order, so comparing the result with a list checks the order as well as
// the contents.
std::vector<Listed> Shown(const GameHarness& h) {
    std::vector<Listed> out;
    for (engine::Transform* c : h.Find(kList)->transform->children()) {
        engine::GameObject* item = c->gameObject;
        // Hidden rows and rows already marked for destruction still sit among the children;
        // without this check a list read just after a reload could count them beside the new rows.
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
    // Stored as salt, iron, glass but expected as Iron, Salt, Glass, so the order on screen
    // follows neither these calls nor the alphabet.
    PersistentStore::SetInt("salt", 4);
    PersistentStore::SetInt("iron", 2);
    PersistentStore::SetInt("glass", 1);
    Open(h);
    EXPECT_EQ(Shown(h), (std::vector<Listed>{{"Iron", "2", "Canvas/Goods/ico/iron"},
                                             {"Salt", "4", "Canvas/Goods/ico/salt"},
                                             {"Glass", "1", "Canvas/Goods/ico/glass"}}));
    EXPECT_EQ(h.Find("CanvasGoods/Panel/Panel/t_empty"), nullptr);

    // Reload shows what the store holds now, once.
    PersistentStore::SetInt("iron", 0);
    // Wine has to appear between Salt and Glass rather than at the end, and iron at 0 has to lose
    // its row.
    PersistentStore::SetInt("wine", 9);
    ASSERT_TRUE(h.Click("CanvasGoods/Panel/Panel/btnReload"));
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
    // Spices has no row of its own, yet its name reaches the wine row, so a name is looked up even
    // for goods that are not held.
    EXPECT_EQ(Shown(h), (std::vector<Listed>{{"Salt", "1", "Canvas/Goods/ico/salt"},
                                             {"Spices", "3", "Canvas/Goods/ico/wine"},
                                             {"Glass", "5", "Canvas/Goods/ico/unknown"}}));
}
