#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "audio/PlayAudio.h"
#include "audio/PlayAudioEffect.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/store/PersistentStore.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Slider.h"
#include "tests/support/HarnessFixture.h"

using engine::AudioSource;
using engine::AudioSystem;
using engine::PersistentStore;
using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

// The seed fixes the random draws of a run, so a test that depends on chance gives the same result
// each time.
HarnessOptions Fixture(uint32_t seed = 1) { return testsupport::Options::Fixture("sound").Seed(seed); }

// Gives null when the object or its PlayAudio is missing. The object name is a parameter because
// some of the game's scenes keep their music on "BackgroundMusic".
PlayAudio* Music(GameHarness& h, const std::string& object = "SystemManager") {
    engine::GameObject* go = h.Find(object);
    return go ? go->GetComponent<PlayAudio>() : nullptr;
}

// Resource paths of what is heard right now, one-shots marked with "!".
std::vector<std::string> Heard() {
    // Volume is left out, so a source playing at volume 0 is still listed, while a muted one is
    // not.
    std::vector<std::string> out;
    for (const auto& s : AudioSystem::Playing()) out.push_back(s.path + (s.oneShot ? "!" : ""));
    return out;
}

class MusicTest : public ::testing::Test {
protected:
    void SetUp() override { engine::AudioClip::ClearCache(); }
    void TearDown() override { engine::AudioClip::ClearCache(); }
};

}  // namespace

// Runs each scene with one stored key and expects either a looping track or, where no track can be
// found, silence with a single warning and no error.
TEST_F(MusicTest, EachSceneLoopsTheTrackItsKeyNames) {
    struct Case {
        const char* scene;
        const char* key;
        const char* id;
        const char* track;   // "" = no clip
        const char* logged;  // the one warning when there is none
    } cases[] = {
        {"1_StrategicMap", "", "", "sound/Map/EgyptNile", ""},
        {"2_SceneCity", "sound_city", "nile", "sound/City/Quay", ""},  // the later of two "nile" entries
        {"2_SceneCity", "sound_city", "delta", "sound/City/Reeds", ""},
        {"2_SceneCity", "sound_city", "silent", "", "sound \"sound/City/Nowhere\" not found"},
        {"2_SceneCity", "sound_city", "unknown", "", "no track for music id \"unknown\""},
        {"3_BattleScene", "sound_battle", "3", "sound/Battle/T3", ""},
        {"4_ArenaScene", "sound_arena", "arena", "sound/Battle/Arena", ""},
        {"4_ArenaScene", "sound_battle", "arena", "", "no track for music id \"\""},  // the arena reads its own key
        {"Harbour", "", "", "", "no music for scene \"Harbour\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.id);
        GameHarness h(Fixture());
        engine::LogCapture log;
        // An empty key in the table means nothing is stored for the case. The keys are written
        // before LoadScene() because the music chooses its track when the scene starts.
        if (*c.key) PersistentStore::SetString(c.key, c.id);
        PersistentStore::SetFloat("audioVolume", 0.5f);
        h.LoadScene(c.scene);
        h.Step();
        PlayAudio* music = Music(h);
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->currScene, c.scene);
        ASSERT_NE(music->audio, nullptr);
        EXPECT_TRUE(music->audio->loop);
        if (*c.track) {
            ASSERT_NE(music->audio->clip, nullptr);
            EXPECT_EQ(music->audio->clip->path(), c.track);
            EXPECT_EQ(Heard(), std::vector<std::string>{c.track});
            h.Step(30);  // it goes round and round
            EXPECT_TRUE(music->audio->isPlaying());
            EXPECT_EQ(h.Dump()["objects"][1]["audio"]["clip"], c.track);
        } else {
            EXPECT_EQ(music->audio->clip, nullptr);
            EXPECT_TRUE(Heard().empty());
            EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0) << log.Joined();
            // The count of warnings and the match on the text together prove that the expected
            // message is the only one, even after the scene has run a frame.
            EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1) << log.Joined();
            EXPECT_EQ(log.Count(c.logged), 1) << log.Joined();
        }
    }
}

TEST_F(MusicTest, TheCorsairSceneDrawsEveryBattleTrackFromZeroToFour) {
    std::set<int> drawn;
    // The asserts below keep the numbers within 0 to 4, so the set holds at most five, the size
    // condition stays true and all forty seeds are tried. That leaves ample chance for every track
    // to turn up.
    for (uint32_t seed = 1; seed <= 40 && drawn.size() < 6; ++seed) {
        GameHarness h(Fixture(seed));
        PersistentStore::SetString("sound_battle", "0");  // ignored here
        h.LoadScene("5_CorsairScene");
        h.Step();
        PlayAudio* music = Music(h);
        ASSERT_TRUE(music && music->audio && music->audio->clip);
        ASSERT_GE(music->i_sound, 0);
        ASSERT_LE(music->i_sound, 4);
        EXPECT_EQ(music->s_sound, std::to_string(music->i_sound));
        // The number drawn is carried on as text and into the path: 3 gives s_sound "3" and the
        // clip "sound/Battle/T3".
        EXPECT_EQ(music->audio->clip->path(), "sound/Battle/T" + std::to_string(music->i_sound));
        drawn.insert(music->i_sound);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4}));
}

TEST_F(MusicTest, MuteIsReadAtStartAndTheVolumeEveryFrame) {
    struct Case {
        const char* audioMute;
        bool muted;
    } cases[] = {{"true", true}, {"false", false}, {"", false}, {"maybe", false}};  // other values: as created
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("audioMute=") + c.audioMute);
        GameHarness h(Fixture());
        if (*c.audioMute) PersistentStore::SetString("audioMute", c.audioMute);
        h.LoadScene("1_StrategicMap");
        h.Step();
        PlayAudio* music = Music(h);
        ASSERT_TRUE(music && music->audio);
        EXPECT_EQ(music->s_audio_mute, c.audioMute);
        EXPECT_EQ(music->audio->mute, c.muted);
        // No volume is stored in these cases, so Audible() follows the mute flag alone and is true
        // even at volume 0.
        EXPECT_EQ(music->audio->Audible(), !c.muted);

        // Changing the key later does not reach the running music.
        PersistentStore::SetString("audioMute", c.muted ? "false" : "true");
        h.Step(2);
        EXPECT_EQ(music->audio->mute, c.muted);
    }

    // Volume: never set reads 0, then every change shows in the next frame.
    GameHarness h(Fixture());
    h.LoadScene("1_StrategicMap");
    h.Step();
    PlayAudio* music = Music(h);
    EXPECT_EQ(music->audio->volume, 0.0f);
    // Volume 0 is not the same as mute: the source stays in the list with volume 0, which is also
    // what makes the indexing below valid.
    ASSERT_EQ(AudioSystem::Playing().size(), 1u);
    EXPECT_EQ(AudioSystem::Playing()[0].volume, 0.0f);
    // Ends on 0 to show that the volume can also go back down, and that the music is still listed
    // afterwards.
    for (float v : {0.25f, 1.0f, 0.0f}) {
        PersistentStore::SetFloat("audioVolume", v);
        h.Step();
        EXPECT_EQ(music->audio->volume, v);
        EXPECT_FLOAT_EQ(AudioSystem::Playing()[0].volume, v);
    }
}

TEST_F(MusicTest, AnEffectSoundsOnceWhenItsTemplateIsInstantiated) {
    GameHarness h(Fixture());
    PersistentStore::SetFloat("audioVolume", 0.4f);
    h.LoadScene("Effects");
    h.Step(2);
    // Placed in the scene under the bare template name: not an effect of the table.
    auto* placed = h.Find("Explosion")->GetComponent<PlayAudioEffect>();
    EXPECT_EQ(placed->audio, nullptr);
    EXPECT_EQ(placed->s_sound_id, "");

    // The checks compare against this count, so one-shots played before this point do not matter.
    const int before = AudioSystem::OneShotCount();
    engine::GameObject* boom = engine::Instantiate("Effects/Explosion");
    ASSERT_NE(boom, nullptr);
    // Instantiate() adds "(Clone)" to the name, and the table lookup depends on it: the object
    // placed in the scene under the plain name got no sound.
    EXPECT_EQ(boom->name, "Explosion(Clone)");
    engine::Instantiate("Effects/Stranger");  // its name has no entry: silent
    h.Step();
    auto* effect = boom->GetComponent<PlayAudioEffect>();
    EXPECT_EQ(effect->s_sound_id, "boom");
    EXPECT_EQ(effect->s_sound, "Boom");  // the later of two "boom" entries
    // Two templates were instantiated but the count rises by one, so the one without an entry
    // played nothing.
    EXPECT_EQ(AudioSystem::OneShotCount(), before + 1);
    EXPECT_EQ(Heard(), std::vector<std::string>{"sound/Effects/Boom!"});
    ASSERT_NE(effect->audio, nullptr);
    EXPECT_FALSE(effect->audio->mute);
    // The effect is played at full scale, so its volume is the stored 0.4 itself.
    EXPECT_FLOAT_EQ(AudioSystem::Playing()[0].volume, 0.4f);
    PersistentStore::SetFloat("audioVolume", 0.2f);
    h.Step();
    EXPECT_EQ(effect->audio->volume, 0.2f);
    // Sixty frames are one second, long enough for the fixture sound to end. The unchanged count
    // then shows that later frames do not trigger it again.
    h.Step(60);  // played out: it does not come again
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(AudioSystem::OneShotCount(), before + 1);

    // A muted game: the new effect starts muted and is counted but not heard.
    PersistentStore::SetString("audioMute", "true");
    engine::GameObject* muted = engine::Instantiate("Effects/Explosion");
    h.Step();
    EXPECT_TRUE(muted->GetComponent<PlayAudioEffect>()->audio->mute);
    EXPECT_EQ(AudioSystem::OneShotCount(), before + 2);
    EXPECT_TRUE(Heard().empty());
}

// The game's own scenes and tables: every scene's music carrier plays a track
// of the committed content for the keys the map writes.
TEST_F(MusicTest, TheGameScenesPlayTheirCommittedTracks) {
    struct Case {
        const char* scene;
        const char* key;
        const char* id;
        const char* object;
        const char* track;
    } cases[] = {
        {"1_StrategicMap", "", "", "SystemManager", "sound/Map/EgyptNile"},
        {"2_SceneCity", "sound_city", "uruk", "SystemManager", "sound/City/Uruk"},
        {"3_BattleScene", "sound_battle", "2", "BackgroundMusic", "sound/Battle/BronzeHorns"},
        {"4_ArenaScene", "sound_arena", "4", "BackgroundMusic", "sound/Battle/CorsairChase"},
        {"5_CorsairScene", "", "", "BackgroundMusic", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        // Without fixture options the harness runs on the game's own content, so this test fails
        // when a scene, table or track there no longer fits together.
        GameHarness h;
        testsupport::PlayedStore();
        PersistentStore::SetString("cityxml", "heliopolis");
        // Written after PlayedStore(), so the value of the case wins over anything stored under
        // the same key.
        if (*c.key) PersistentStore::SetString(c.key, c.id);
        h.LoadScene(c.scene);
        h.Step(2);
        PlayAudio* music = Music(h, c.object);
        ASSERT_TRUE(music && music->audio && music->audio->clip);
        // The corsair scene draws its track at random, so its case names none and the path the
        // component settled on is used. The clip and the playing sound must still agree with it.
        std::string track = *c.track ? c.track : music->filepath;
        EXPECT_EQ(music->audio->clip->path(), track);
        EXPECT_NEAR(music->audio->clip->length(), 90.0f, 20.0f);
        bool heard = false;
        // Other sounds may be playing in a full game scene, so it is enough that one entry has the
        // right path and loops.
        for (const auto& s : AudioSystem::Playing()) heard |= s.path == track && s.loop;
        EXPECT_TRUE(heard);
    }
}

// Looks, at the end of each frame's late updates, whether the scene's music source plays.
struct MusicProbe : engine::Component {
    int* framesPlaying = nullptr;
    void LateUpdate() override {
        engine::GameObject* go = engine::GameObject::Find("SystemManager");
        auto* music = go ? go->GetComponent<PlayAudio>() : nullptr;
        if (music && music->audio && music->audio->isPlaying()) ++*framesPlaying;
    }
};

// On a first launch the map is loaded twice (once more when the language is chosen); its track begins once, in the
// map that stays, and never in the one that is replaced at the end of its first frame.
TEST_F(MusicTest, OnAFirstLaunchTheMapTrackBeginsOnce) {
    GameHarness h;  // the game's own map, tutorial and a fresh store
    h.LoadScene("1_StrategicMap");
    int playingInReplaced = 0;
    engine::CreateGameObject("Probe")->AddComponent<MusicProbe>()->framesPlaying = &playingInReplaced;
    h.Step(1);
    ASSERT_FALSE(PersistentStore::GetString("langfile").empty());  // the first start chose a language and reloaded
    EXPECT_EQ(playingInReplaced, 0);
    int begun = 0;
    float last = -1.0f;
    for (int frame = 0; frame < 30; ++frame) {
        h.Step(1);
        float time = -1.0f;
        for (const auto& s : AudioSystem::Playing())
            if (!s.oneShot && s.path == "sound/Map/EgyptNile") time = s.time;
        // A track heard again from its start, or after a gap, has begun (again).
        if (time >= 0.0f && (last < 0.0f || time <= last)) ++begun;
        last = time;
    }
    EXPECT_EQ(begun, 1);
}

// Closing the settings and picking a language load the map again: its track goes on from where it was, never begun
// again, at the volume the new map sets (a volume moved to 0 is back at one half there). A city, with a track of its
// own, starts that one in place of the map's.
TEST_F(MusicTest, ReloadingTheMapKeepsItsTrackGoing) {
    GameHarness h;
    testsupport::PlayedStore({.tutorialDone = true});
    const std::string settings = "CanvasUI/ScrollViewLeft/Viewport/Content/ImagePrefab3/btnSystemSettings";
    const std::string panel = "CanvasSystemSettings/Panel/Panel/";
    h.LoadScene("1_StrategicMap");
    h.Step();
    const long begun = h.runtime().frame();  // the track starts at the end of this frame
    auto music = [] {  // the buttons' clicks aside
        std::vector<AudioSystem::Sound> heard = AudioSystem::Playing();
        std::erase_if(heard, [](const AudioSystem::Sound& s) { return s.oneShot; });
        return heard;
    };
    // The map track as heard: its clock has run every frame since it began (none lost, none started over).
    auto expectGoingOn = [&](float volume) {
        std::vector<AudioSystem::Sound> heard = music();
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].path, "sound/Map/EgyptNile");
        EXPECT_NEAR(heard[0].time, (h.runtime().frame() - begun) * GameHarness::kFrameTime, 1e-3f);
        EXPECT_FLOAT_EQ(heard[0].volume, volume);
    };
    h.Step(30);
    expectGoingOn(0.5f);

    ASSERT_TRUE(h.Click(settings));
    ASSERT_TRUE(h.Click(panel + "btnAudio"));
    h.Find(panel + "CanvasAudio/Panel/sldAudio")->GetComponent<engine::Slider>()->SetValue(0.0f);
    ASSERT_TRUE(h.Click(panel + "CanvasAudio/Panel/btnCloseAudio"));
    expectGoingOn(0.0f);
    engine::LogCapture log;
    ASSERT_TRUE(h.Click(panel + "btnClose"));
    EXPECT_EQ(log.Count("scene loaded: 1_StrategicMap"), 1);
    h.Step(30);
    expectGoingOn(0.5f);

    ASSERT_TRUE(h.Click(settings));
    ASSERT_TRUE(h.Click(panel + "btnSelectLang"));
    ASSERT_TRUE(h.Click("CanvasLanguage/Panel/Panel/ScrollView/Content/ItemLang1/btn"));
    h.Step(30);
    EXPECT_EQ(PersistentStore::GetString("langfile"), "russian");
    EXPECT_EQ(log.Count("scene loaded: 1_StrategicMap"), 2);
    expectGoingOn(0.5f);

    PersistentStore::SetString("cityxml", "heliopolis");
    PersistentStore::SetString("sound_city", "uruk");
    h.runtime().RequestLoad("2_SceneCity");
    h.Step(3);  // the load, then the city's first frame starts its track
    std::vector<AudioSystem::Sound> heard = music();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].path, "sound/City/Uruk");
    EXPECT_NEAR(heard[0].time, GameHarness::kFrameTime, 1e-4f);
}
