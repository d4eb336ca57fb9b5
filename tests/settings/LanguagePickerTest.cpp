#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/PersistentStore.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "settings/LanguageClick.h"
#include "tests/support/HarnessFixture.h"

using engine::PersistentStore;
using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

HarnessOptions Fixture() { return testsupport::Options::Fixture("settings"); }

constexpr const char* kList = "CanvasLanguage/Panel/Panel/ScrollView/Content";

std::vector<std::string> Items(GameHarness& h) {
    std::vector<std::string> out;
    for (engine::Transform* t : h.Find(kList)->transform->children()) out.push_back(t->gameObject->name);
    return out;
}

}  // namespace

TEST(LanguagePickerTest, ListsEveryEntryInFileOrderUnderItsNumber) {
    GameHarness h(Fixture());
    engine::LogCapture log;
    h.LoadScene("1_StrategicMap");
    h.Step(2);
    // "07" is item 7; the entry without a decimal id cannot be chosen and is left out, with one line.
    EXPECT_EQ(Items(h), (std::vector<std::string>{"ItemLang7", "ItemLang2", "ItemLang3", "ItemLang4", "ItemLang5",
                                                  "ItemLang7"}));
    EXPECT_EQ(log.Count("\"Klingon\" has no decimal id"), 1) << log.Joined();
    engine::GameObject* first = h.Find(kList)->transform->children()[0]->gameObject;
    auto* id = first->transform->Find("t_id")->gameObject->GetComponent<engine::Text>();
    EXPECT_EQ(id->text, "07");
    EXPECT_FALSE(id->enabled);
    EXPECT_EQ(first->transform->Find("btn/Text")->gameObject->GetComponent<engine::Text>()->text, "English");
    EXPECT_EQ(first->transform->Find("btn")->gameObject->GetComponent<LanguageClick>()->index, 7);
    auto* scroll = h.Find("CanvasLanguage/Panel/Panel/ScrollView")->GetComponent<engine::ScrollRect>();
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    // The mission panel's Find caption follows the language too.
    EXPECT_EQ(h.Text("CanvasMission/Panel/Panel/Detail/btnFind/Text"), "Find");

    // Elsewhere than on the map, no list is built.
    h.LoadScene("Other");
    h.Step(2);
    EXPECT_TRUE(Items(h).empty());
}

TEST(LanguagePickerTest, ChoosingStoresTheNameAndReloadsTheMap) {
    GameHarness h(Fixture());
    h.LoadScene("1_StrategicMap");
    h.Step(2);
    EXPECT_EQ(PersistentStore::GetString("language"), "English");  // the device language

    // Choosing the device language still stores it, and the map loads again.
    engine::LogCapture log;
    ASSERT_TRUE(h.Click(std::string(kList) + "/ItemLang2/btn"));
    EXPECT_EQ(PersistentStore::GetString("language"), "Russian");
    EXPECT_EQ(PersistentStore::GetString("langfile"), "russian");
    EXPECT_EQ(log.Count("scene loaded: 1_StrategicMap"), 1);
    h.Step(2);
    EXPECT_EQ(h.Text("CanvasMission/Panel/Panel/Detail/btnFind/Text"), "Найти");

    // Two entries share the number 7: each is chosen in turn and the last one decides.
    log.Clear();
    ASSERT_TRUE(h.Click(std::string(kList) + "/ItemLang7/btn"));
    EXPECT_EQ(PersistentStore::GetString("language"), "Russian");
    EXPECT_EQ(log.Count("scene loaded: 1_StrategicMap"), 1);
    h.Step(2);

    PersistentStore::SetString("language", "English");
    h.LoadScene("1_StrategicMap");
    h.Step(2);
    EXPECT_EQ(PersistentStore::GetString("langfile"), "english");
    // An id no entry has changes nothing and reloads nothing.
    log.Clear();
    auto* click = h.Find(std::string(kList) + "/ItemLang3/btn")->GetComponent<LanguageClick>();
    click->GetLanguageDetail(99);
    h.Step(2);
    EXPECT_EQ(PersistentStore::GetString("language"), "English");
    EXPECT_EQ(log.Count("scene loaded"), 0);
}

// The picker marks the language in use, and only it, whichever it is.
TEST(LanguagePickerTest, TheLanguageInUseIsMarked) {
    for (const char* langfile : {"english", "russian"}) {
        SCOPED_TRACE(langfile);
        GameHarness h;  // the game's own list
        testsupport::PlayedStore({.language = langfile == std::string("english") ? "English" : "Russian",
                                  .langfile = langfile, .tutorialDone = true});
        h.LoadScene("1_StrategicMap");
        h.Step(2);
        const bool english = langfile == std::string("english");
        EXPECT_EQ(h.Find(std::string(kList) + "/ItemLang0/img_select") != nullptr, english);
        EXPECT_EQ(h.Find(std::string(kList) + "/ItemLang1/img_select") != nullptr, !english);
    }
}

// The game's ten languages stand in two columns of five, each by its own name, wholly inside the
// list's view on a small screen and a wide one, so none needs scrolling to be found.
TEST(LanguagePickerTest, TenLanguagesStandInTwoColumnsInsideTheViewOnSmallAndWideScreens) {
    const char* captions[] = {"English",  "Русский",           "Deutsch", "Français", "Español",
                              "Italiano", "Português (Brasil)", "Türkçe",  "Ελληνικά", "العربية"};
    for (auto [w, hgt] : {std::pair{800, 600}, std::pair{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        GameHarness h(testsupport::Options().Size(w, hgt));
        testsupport::PlayedStore({.tutorialDone = true});
        h.LoadScene("1_StrategicMap");
        h.Step(2);
        h.Find("CanvasLanguage")->GetComponent<engine::Canvas>()->enabled = true;
        h.Step(2);
        const engine::Rect view =
            engine::RectTransform::ScreenRectOf(h.Find("CanvasLanguage/Panel/Panel/ScrollView"));
        std::vector<engine::Rect> rects;
        for (int i = 0; i < 10; ++i) {
            const std::string item = std::string(kList) + "/ItemLang" + std::to_string(i);
            EXPECT_EQ(h.Text(item + "/btn/Text"), captions[i]);
            const engine::Rect r = engine::RectTransform::ScreenRectOf(h.Find(item));
            EXPECT_GE(r.x, view.x - 0.5f) << i;
            EXPECT_LE(r.xMax(), view.xMax() + 0.5f) << i;
            EXPECT_GE(r.y, view.y - 0.5f) << i;
            EXPECT_LE(r.yMax(), view.yMax() + 0.5f) << i;
            EXPECT_GT(r.height, 20.0f) << i;
            rects.push_back(r);
        }
        for (int i = 0; i < 10; ++i) {
            // Top to bottom in each column, English above Arabic's column neighbour Spanish.
            const engine::Rect& r = rects[i];
            const engine::Rect& first = rects[i < 5 ? 0 : 5];
            EXPECT_FLOAT_EQ(r.x, first.x) << i;
            if (i % 5) {
                EXPECT_LT(r.yMax(), rects[i - 1].y) << i;
            }
        }
        EXPECT_LT(rects[0].xMax(), rects[5].x);
        EXPECT_FLOAT_EQ(rects[4].y, rects[9].y);

        ASSERT_TRUE(h.Click(std::string(kList) + "/ItemLang9/btn"));
        EXPECT_EQ(PersistentStore::GetString("language"), "Arabic");
        EXPECT_EQ(PersistentStore::GetString("langfile"), "arabic");
        // In Arabic the list reads from the right: English heads the right-hand column.
        h.Step(3);
        auto x = [&](int i) {
            return engine::RectTransform::ScreenRectOf(h.Find(std::string(kList) + "/ItemLang" + std::to_string(i))).x;
        };
        EXPECT_GT(x(0), x(5));
        EXPECT_FLOAT_EQ(x(0), x(4));
    }
}
