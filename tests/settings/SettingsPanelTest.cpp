/*
 * Drives the settings panel of the map scene by simulated clicks and checks what its controls show
 * on screen, write to PersistentStore and do to the running map. Apart from the plain check of
 * percentages, a test fills the store first, then opens the map, which takes its starting state
 * from the store, and only then clicks by object path. Closing the settings or changing the
 * language loads the map again, so object pointers taken before that are looked up anew
 * afterwards. PersistentStore, PanelSwitch and Platform are reached through static calls, not
 * through the harness.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/PlayAudio.h"
#include "core/BuildSettings.h"
#include "engine/core/Log.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/PersistentStore.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "panels/PanelSwitch.h"
#include "settings/AudioSettings.h"
#include "tests/support/HarnessFixture.h"

using engine::PersistentStore;
using engine::testing::GameHarness;

namespace {

constexpr const char* kSettingsButton = "CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab3/btnSystemSettings";
// Ends in a slash, like kAudio, so P can append a child path directly: P(kPanel, "btnReset") gives
// "CanvasSystemSettings/Panel/Panel/btnReset".
constexpr const char* kPanel = "CanvasSystemSettings/Panel/Panel/";
constexpr const char* kAudio = "CanvasSystemSettings/Panel/Panel/CanvasAudio/Panel/";

// The second parameter is a std::string because two character pointers cannot be added; a literal
// passed here is converted first.
std::string P(const char* prefix, const std::string& rest) { return prefix + rest; }

// A store past its first start and the tutorial, so the map runs its usual course.
void PlayedStore(const std::string& language = "English") {
    // Any language other than "English" gets the "russian" file, so a test that needs a third
    // language has to extend this choice.
    testsupport::PlayedStore(
        {.language = language, .langfile = language == "English" ? "english" : "russian", .tutorialDone = true});
}

using testsupport::CanvasOn;

// The whole store as text, one "key|type|value" line per entry. The expected text below has the
// keys in byte order: "adTime" comes before "adtimes", and "prefab3" before "prefab_id".
std::string Entries() { return testsupport::StoreEntries(); }

// Looked up on every call so that it gives the music of the map loaded now, also after a reload.
// The map must be open, since neither lookup is checked for null.
engine::AudioSource* MapMusic(GameHarness& h) { return h.Find("SystemManager")->GetComponent<PlayAudio>()->audio; }

// Call it after the store is filled: values set later would miss the load. The two steps let the
// scene settle before anything is read or clicked.
void OpenMap(GameHarness& h) {
    h.LoadScene("1_StrategicMap");
    h.Step(2);
}

}  // namespace

// Seeds one entry of each kind, then resets. Counters and ship slots come back with start values,
// while the beaten enemy and the camera position must vanish from the store altogether, which only
// a comparison of the full store can show.
TEST(SettingsPanelTest, ResetKeepsOnlyTheVideoAllowanceAndWritesTheStartValues) {
    // An empty string stands for a player who never touched the toggle: the key is then not seeded
    // at all.
    for (const char* mute : {"true", ""}) {
        SCOPED_TRACE(std::string("audioMute=") + mute);
        GameHarness h;
        PlayedStore("Russian");
        PersistentStore::SetInt("gold", 70);
        PersistentStore::SetInt("silver", 900);
        PersistentStore::SetInt("level", 3);
        PersistentStore::SetInt("score", 1600);
        PersistentStore::SetString("prefab2", "goEgyptTriera1");
        PersistentStore::SetString("goHeliopolisEnemy1", "dead");
        PersistentStore::SetInt("adtimes", 2);
        // A wait still running: the money panel on the map keeps the allowance as it is.
        const std::string wait = engine::DateTime::Now().AddHours(3).ToString();
        PersistentStore::SetString("adTime", wait);
        PersistentStore::SetFloat("audioVolume", 0.8f);
        PersistentStore::SetFloat("1MainCameraPosX", -5.0f);
        if (*mute) PersistentStore::SetString("audioMute", mute);
        OpenMap(h);
        ASSERT_TRUE(h.Click(kSettingsButton));
        EXPECT_FALSE(CanvasOn(h, P(kPanel, "CanvasResetAll")));
        // One tap only asks: what goes, and that the video allowance stays; cancelling keeps everything.
        const std::string before = Entries();
        // Both ways out of the question, the cancel button and the close button, must leave the
        // store exactly as it was. The snapshot is taken after the map has opened, because opening
        // it writes entries of its own, such as the mute state.
        for (const char* cancel : {"CanvasResetConfirm/Panel/btnCancelReset", "CanvasResetConfirm/Panel/btnClose"}) {
            ASSERT_TRUE(h.Click(P(kPanel, "btnReset")));
            EXPECT_TRUE(CanvasOn(h, P(kPanel, "CanvasResetConfirm")));
            EXPECT_EQ(h.Text(P(kPanel, "CanvasResetConfirm/Panel/Message")),
                      "Уровень, очки, серебро, золото, корабли, товары, побеждённые враги, задания, обучение и управление будут "
                      "стёрты навсегда. Счётчик видео с наградой останется как есть.");
            EXPECT_EQ(h.Text(P(kPanel, "CanvasResetConfirm/Panel/btnConfirmReset/Text")), "Стереть всё");
            ASSERT_TRUE(h.Click(P(kPanel, cancel)));
            EXPECT_FALSE(CanvasOn(h, P(kPanel, "CanvasResetConfirm")));
            EXPECT_FALSE(CanvasOn(h, P(kPanel, "CanvasResetAll")));
            EXPECT_EQ(Entries(), before);
        }
        ASSERT_TRUE(h.Click(P(kPanel, "btnReset")));
        // The store is compared below with no step in between, so the reset has to be fully
        // written by the time this click returns.
        ASSERT_TRUE(h.Click(P(kPanel, "CanvasResetConfirm/Panel/btnConfirmReset")));
        EXPECT_FALSE(CanvasOn(h, P(kPanel, "CanvasResetConfirm")));

        // A muted player's "audioMute" goes; an empty one is stored from the toggle again.
        EXPECT_EQ(Entries(), "adTime|string|" + wait + "\nadtimes|int|2\n" +
                                 (*mute ? "" : "audioMute|string|false\n") +
                                 "audioVolume|float|0.5\ngold|int|0\nlangfile|string|english\n"
                                 "language|string|English\nlevel|int|0\nprefab1|string|goEgyptBoat1\n"
                                 "prefab2|string|\nprefab3|string|\nprefab_id|int|1\nscore|int|0\nsilver|int|0\n");
        // The Russian choice went with the rest: the map loads again in the device's English
        // at once, as after a pick in the language list, and starts as a new game, on the
        // tutorial's first panel.
        h.Step(2);
        EXPECT_TRUE(CanvasOn(h, "CanvasTutorial1/CanvasBegin"));
        EXPECT_FALSE(CanvasOn(h, "CanvasSystemSettings"));
        // Captions can be read while their canvas is off, so the new language is checked without
        // opening the settings again.
        EXPECT_EQ(h.Text(P(kPanel, "btnReset/Text")), "Reset progress");
        EXPECT_EQ(h.Text(P(kPanel, "CanvasControls/imgTitle/txtTitle")), "Controls");
        for (const char* t : {"p_score/t_level", "p_score/t_score", "p_money/t_silver", "p_money/t_gold"})
            EXPECT_EQ(h.Text(std::string("CanvasUI/ScrollViewUp/ContentCenter/") + t), "0") << t;
        EXPECT_EQ(h.Text(P(kAudio, "tAudioVolume")), "50%");
        EXPECT_EQ(PersistentStore::GetString("audioMute"), "false");
        EXPECT_FALSE(h.Find(P(kAudio, "tglMuteAudio"))->GetComponent<engine::Toggle>()->isOn);
        EXPECT_FALSE(MapMusic(h)->mute);
        // Checked a second time because the map has been loaded since the first comparison, and
        // that load must not touch the allowance either.
        EXPECT_EQ(PersistentStore::GetInt("adtimes"), 2);
    }
}

// A reset that leaves the language as it was keeps the map: the notice shows at once and
// closes back onto the settings sheet.
TEST(SettingsPanelTest, AResetInTheDeviceLanguageShowsItsNoticeOnTheSameMap) {
    // The default store is already in English, the language a reset returns to, so here the reset
    // changes no language and has no cause to load the map.
    GameHarness h;
    PlayedStore();
    PersistentStore::SetInt("gold", 70);
    OpenMap(h);
    // Kept for comparison after the reset: finding the same object again shows that the scene was
    // not rebuilt.
    engine::GameObject* map = h.Find("CanvasSystemSettings");
    ASSERT_TRUE(h.Click(kSettingsButton));
    ASSERT_TRUE(h.Click(P(kPanel, "btnReset")));
    ASSERT_TRUE(h.Click(P(kPanel, "CanvasResetConfirm/Panel/btnConfirmReset")));
    h.Step(2);
    EXPECT_EQ(h.Find("CanvasSystemSettings"), map);  // not loaded again
    EXPECT_EQ(PersistentStore::GetInt("gold"), 0);
    EXPECT_TRUE(CanvasOn(h, P(kPanel, "CanvasResetAll")));
    EXPECT_EQ(h.Text(P(kPanel, "CanvasResetAll/Panel/Message")), "All progress has been erased. Your voyage begins anew.");
    ASSERT_TRUE(h.Click(P(kPanel, "CanvasResetAll/Panel/btnCloseResetAll")));
    EXPECT_FALSE(CanvasOn(h, P(kPanel, "CanvasResetAll")));
    EXPECT_TRUE(CanvasOn(h, "CanvasSystemSettings"));
}

// First checks how a stored volume is taken up when the map opens, then how moving the slider
// reaches the label, the store and the music.
TEST(SettingsPanelTest, TheAudioPanelShowsAndStoresTheVolume) {
    struct Case {
        bool set;
        float stored;
        // Expected alike in the store, the slider and the music. The fractions used are exact in
        // binary, so the floats can be compared with plain equality.
        float shown;
        const char* text;
    } cases[] = {
        {false, 0, 0.5f, "50%"},  // never set
        {true, 0.0f, 0.5f, "50%"},  // silenced by the slider last time: back to one half
        {true, 0.125f, 0.125f, "12%"},  // halves go to the even neighbour
        {true, 0.375f, 0.375f, "38%"},
        {true, 1.0f, 1.0f, "100%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        GameHarness h;
        PlayedStore();
        // A volume never set and a stored 0 are separate cases with the same outcome; without this
        // condition the first would merely repeat the second.
        if (c.set) PersistentStore::SetFloat("audioVolume", c.stored);
        OpenMap(h);
        // Opening the map also writes the corrected value back: a stored 0 reads as 0.5 from here
        // on.
        EXPECT_EQ(PersistentStore::GetFloat("audioVolume"), c.shown);
        EXPECT_EQ(h.Find(P(kAudio, "sldAudio"))->GetComponent<engine::Slider>()->value(), c.shown);
        EXPECT_EQ(h.Text(P(kAudio, "tAudioVolume")), c.text);
        EXPECT_EQ(MapMusic(h)->volume, c.shown);
    }

    GameHarness h;
    PlayedStore();
    OpenMap(h);
    ASSERT_TRUE(h.Click(kSettingsButton));
    ASSERT_TRUE(h.Click(P(kPanel, "btnAudio")));
    EXPECT_TRUE(CanvasOn(h, P(kPanel, "CanvasAudio")));
    h.Find(P(kAudio, "sldAudio"))->GetComponent<engine::Slider>()->SetValue(0.625f);
    EXPECT_EQ(h.Text(P(kAudio, "tAudioVolume")), "62%");
    EXPECT_EQ(PersistentStore::GetFloat("audioVolume"), 0.625f);
    // The label and the store follow the slider at once, but the music is only checked after a
    // step has passed.
    h.Step();
    EXPECT_EQ(MapMusic(h)->volume, 0.625f);
    // Moved to 0, it comes back as one half at the next load of the map.
    h.Find(P(kAudio, "sldAudio"))->GetComponent<engine::Slider>()->SetValue(0.0f);
    EXPECT_EQ(h.Text(P(kAudio, "tAudioVolume")), "0%");
    ASSERT_TRUE(h.Click(P(kAudio, "btnCloseAudio")));
    EXPECT_FALSE(CanvasOn(h, P(kPanel, "CanvasAudio")));
    // Closing the settings is what loads the map again here, and that load turns the stored 0 into
    // one half.
    ASSERT_TRUE(h.Click(P(kPanel, "btnClose")));
    h.Step(2);
    EXPECT_EQ(h.Text(P(kAudio, "tAudioVolume")), "50%");
    EXPECT_EQ(PersistentStore::GetFloat("audioVolume"), 0.5f);
}

// Escape closes the sound sub-panel, the topmost; the settings stay open and
// the map under them stays still.
TEST(SettingsPanelTest, EscapeOnTheSoundPanelKeepsTheMapUnderTheSettingsStill) {
    GameHarness h;
    PlayedStore();
    OpenMap(h);
    ASSERT_TRUE(h.Click(kSettingsButton));
    ASSERT_TRUE(h.Click(P(kPanel, "btnAudio")));
    h.Key("Escape");
    EXPECT_FALSE(CanvasOn(h, P(kPanel, "CanvasAudio")));
    EXPECT_TRUE(CanvasOn(h, "CanvasSystemSettings"));
    EXPECT_FALSE(PanelSwitch::MapDraggingOn());
}

TEST(SettingsPanelTest, PercentagesRoundHalvesToEven) {
    // 0.125, 0.625 and 0.875 are exact halves once multiplied by 100: 12.5 goes down to 12, 62.5
    // down to 62, and 87.5 up to 88. 0.005f and 0.135f are not exact floats, lying just below and
    // just above their halves, so 0% and 14% hold whether or not the product lands on the half.
    const std::pair<float, const char*> cases[] = {{0.0f, "0%"},    {0.005f, "0%"},  {0.125f, "12%"},
                                                   {0.135f, "14%"}, {0.625f, "62%"}, {0.875f, "88%"},
                                                   {0.999f, "100%"}, {1.0f, "100%"}};
    for (const auto& [v, text] : cases) EXPECT_EQ(AudioSettings::Percentage(v), text) << v;
}

TEST(SettingsPanelTest, TheMuteToggleStoresItsStateAndMutesTheMusicAtOnce) {
    GameHarness h;
    PlayedStore();
    OpenMap(h);
    EXPECT_EQ(PersistentStore::GetString("audioMute"), "false");  // stored when empty
    // Valid only until the next load of the map; after LoadScene below the toggle is looked up
    // again.
    auto* toggle = h.Find(P(kAudio, "tglMuteAudio"))->GetComponent<engine::Toggle>();
    EXPECT_FALSE(toggle->isOn);
    ASSERT_TRUE(h.Click(kSettingsButton));
    ASSERT_TRUE(h.Click(P(kPanel, "btnAudio")));
    EXPECT_EQ(h.Text(P(kAudio, "tglMuteAudio/Label")), "Mute sound");

    ASSERT_TRUE(h.Click(P(kAudio, "tglMuteAudio")));
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(PersistentStore::GetString("audioMute"), "true");
    EXPECT_TRUE(MapMusic(h)->mute);
    ASSERT_TRUE(h.Click(P(kAudio, "tglMuteAudio")));
    EXPECT_EQ(PersistentStore::GetString("audioMute"), "false");
    EXPECT_FALSE(MapMusic(h)->mute);

    // A stored "true" shows as on and is not written again.
    ASSERT_TRUE(h.Click(P(kAudio, "tglMuteAudio")));
    // The third click left "true" in the store, so this load has to bring back both the toggle and
    // the silence from there.
    h.LoadScene("1_StrategicMap");
    h.Step(2);
    EXPECT_TRUE(h.Find(P(kAudio, "tglMuteAudio"))->GetComponent<engine::Toggle>()->isOn);
    EXPECT_TRUE(MapMusic(h)->mute);
}

TEST(SettingsPanelTest, ReviewAsksThePlatformForTheStorePage) {
    GameHarness h;
    PlayedStore();
    OpenMap(h);
    ASSERT_TRUE(h.Click(kSettingsButton));
    engine::LogCapture log;
    // The list of opened addresses belongs to the platform, not to this harness, so the test
    // counts from its present length instead of expecting it to be empty.
    const size_t before = engine::Platform::OpenedURLs().size();
    ASSERT_TRUE(h.Click(P(kPanel, "btnReview")));
    // An assertion that stops the test, since back() on an empty list would be undefined.
    ASSERT_EQ(engine::Platform::OpenedURLs().size(), before + 1);
    EXPECT_EQ(engine::Platform::OpenedURLs().back(), std::string("market://details?id=") + BuildSettings::StorePackageId);
    // Headless there is no opener: one line says so.
    EXPECT_EQ(log.Count("cannot open market://details?id="), 1) << log.Joined();
    EXPECT_EQ(h.SceneName(), "1_StrategicMap");
}

TEST(SettingsPanelTest, ClosingReloadsTheMapWithTheCameraWhereItWas) {
    GameHarness h;
    PlayedStore();
    OpenMap(h);
    ASSERT_TRUE(h.Click(kSettingsButton));
    EXPECT_TRUE(CanvasOn(h, "CanvasSystemSettings"));
    EXPECT_FALSE(PanelSwitch::MapDraggingOn());
    engine::Transform* cam = engine::Camera::main()->transform();
    // Only x and z are moved, the two coordinates the store is checked for; the height stays as
    // the scene set it. Both numbers are exact in binary, so the stored floats can be compared
    // exactly.
    cam->SetPosition({-3.5f, cam->position().y, 30.25f});
    engine::LogCapture log;
    ASSERT_TRUE(h.Click(P(kPanel, "btnClose")));
    // The capture starts after OpenMap, so the single load counted is the one caused by closing.
    EXPECT_EQ(log.Count("scene loaded: 1_StrategicMap"), 1);
    EXPECT_EQ(PersistentStore::GetFloat("1MainCameraPosX"), -3.5f);
    EXPECT_EQ(PersistentStore::GetFloat("1MainCameraPosZ"), 30.25f);
    h.Step(2);
    // The camera is asked for again because the earlier transform belonged to the map that was
    // replaced.
    engine::Vector3 p = engine::Camera::main()->transform()->position();
    EXPECT_NEAR(p.x, -3.5f, 1e-4f);
    EXPECT_NEAR(p.z, 30.25f, 1e-4f);
    EXPECT_FALSE(CanvasOn(h, "CanvasSystemSettings"));
    EXPECT_TRUE(PanelSwitch::MapDraggingOn());
}

TEST(SettingsPanelTest, PickingRussianReloadsTheMapInRussian) {
    GameHarness h;
    PlayedStore();
    OpenMap(h);
    EXPECT_EQ(h.Text(P(kPanel, "btnSelectLang/Text")), "Language");
    ASSERT_TRUE(h.Click(kSettingsButton));
    ASSERT_TRUE(h.Click(P(kPanel, "btnSelectLang")));
    EXPECT_TRUE(CanvasOn(h, "CanvasLanguage"));
    EXPECT_FALSE(PanelSwitch::MapDraggingOn());
    const std::string list = "CanvasLanguage/Panel/Panel/ScrollView/Content/";
    EXPECT_EQ(h.Text(list + "ItemLang0/btn/Text"), "English");
    EXPECT_EQ(h.Text(list + "ItemLang1/btn/Text"), "Русский");

    ASSERT_TRUE(h.Click(list + "ItemLang1/btn"));
    EXPECT_EQ(PersistentStore::GetString("language"), "Russian");
    EXPECT_EQ(PersistentStore::GetString("langfile"), "russian");
    h.Step(2);
    EXPECT_EQ(h.SceneName(), "1_StrategicMap");
    EXPECT_FALSE(CanvasOn(h, "CanvasLanguage"));
    EXPECT_EQ(h.Text(P(kPanel, "btnReset/Text")), "Сбросить прогресс");
    EXPECT_EQ(h.Text(P(kPanel, "btnReview/Text")), "Оценить игру");
    EXPECT_EQ(h.Text(P(kPanel, "btnSelectLang/Text")), "Язык");
    EXPECT_EQ(h.Text(P(kPanel, "btnAudio/Text")), "Звук");
    EXPECT_EQ(h.Text(P(kAudio, "tglMuteAudio/Label")), "Выключить звук");
    auto* label = h.Find("goHeliopolis/Label")->GetComponent<engine::SpriteRenderer>();
    // Stops the test before a missing label or sprite is dereferenced in the next line.
    ASSERT_TRUE(label && label->sprite);
    // Keeps the part of the sprite's name from its last slash on, slash included, so a name ending
    // in "/russian" passes whatever folder comes before it. A name without a slash would make
    // substr throw.
    EXPECT_EQ(label->sprite->name.substr(label->sprite->name.rfind('/')), "/russian");

    // The picker's close button leaves the settings open behind it.
    ASSERT_TRUE(h.Click(kSettingsButton));
    ASSERT_TRUE(h.Click(P(kPanel, "btnSelectLang")));
    ASSERT_TRUE(h.Click("CanvasLanguage/Panel/Panel/btnClose"));
    EXPECT_FALSE(CanvasOn(h, "CanvasLanguage"));
    EXPECT_TRUE(CanvasOn(h, "CanvasSystemSettings"));
    // ... and the map under the settings stays still until they close too.
    h.Step(1);
    // Closing the picker must not hand dragging back to the map while the settings are still open;
    // the step gives a wrong release time to show.
    EXPECT_FALSE(PanelSwitch::MapDraggingOn());
    ASSERT_TRUE(h.Click(P(kPanel, "btnClose")));
    h.Step(1);
    EXPECT_TRUE(PanelSwitch::MapDraggingOn());
}
