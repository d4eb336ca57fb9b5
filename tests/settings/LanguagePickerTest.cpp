#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/PersistentStore.h"
#include "engine/testing/GameHarness.h"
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
