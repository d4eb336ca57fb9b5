#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/GameHarness.h"
#include "tests/support/Footprint.h"
#include "tests/support/HarnessFixture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::AudioSystem;
using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

// Points the harness at the "audio" fixtures, so scene names and clip paths in the headless tests
// resolve there and not in the game's own content.
HarnessOptions Fixture() { return testsupport::Options::Fixture("audio"); }

// "clip@volume" for everything heard, one-shots marked with "!".
std::vector<std::string> Heard() {
    // The order of Playing() is kept, so a comparison with a list also checks which sound comes
    // first.
    std::vector<std::string> out;
    for (const auto& s : AudioSystem::Playing()) {
        char v[16];
        // Three significant digits hide float rounding: 0.8f * 0.5f is not exactly 0.4, yet it
        // prints as "0.4" and can be compared as text.
        std::snprintf(v, sizeof v, "%.3g", s.volume);
        out.push_back(s.clip + (s.oneShot ? "!" : "") + "@" + v);
    }
    return out;
}

// Gives null both when the object is missing and when it has no AudioSource. The pointer belongs
// to the scene, so it must not be used after the object is destroyed or the scene is changed.
AudioSource* Source(GameHarness& h, const std::string& object) {
    engine::GameObject* g = h.Find(object);
    return g ? g->GetComponent<AudioSource>() : nullptr;
}

class AudioTest : public ::testing::Test {
protected:
    // The clip cache outlives a single test. Emptying it before and after keeps a clip loaded
    // under one content root from being handed to a test that uses another.
    void SetUp() override { AudioClip::ClearCache(); }
    void TearDown() override { AudioClip::ClearCache(); }
};

TEST_F(AudioTest, PlayOnAwakeLoopsTheClipAtItsVolume) {
    GameHarness h(Fixture());
    ASSERT_NE(engine::Runtime::CurrentService<AudioSystem>(), nullptr);
    EXPECT_FALSE(engine::Runtime::CurrentService<AudioSystem>()->deviceOpen());  // headless: the silent device
    h.LoadScene("Music");
    // The first frame starts the clip at time 0 without advancing it, so after n steps the clip
    // stands at (n - 1) / 60 s. The times expected below count on this.
    h.Step();
    AudioSource* music = Source(h, "SystemManager");
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->clip, nullptr);
    EXPECT_NEAR(music->clip->length(), 0.5f, 1e-4f);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Loop@0.5"});  // "Jingle" waits for Play()
    // An ASSERT, because the lines below index the first element and would read past the end of an
    // empty list.
    ASSERT_EQ(AudioSystem::Playing().size(), 1u);
    EXPECT_EQ(AudioSystem::Playing()[0].path, "sound/Loop");
    EXPECT_EQ(AudioSystem::Playing()[0].object, "SystemManager");
    EXPECT_TRUE(AudioSystem::Playing()[0].loop);

    h.Step(78);  // 1.3 s: well past two rounds of the half-second clip
    EXPECT_TRUE(music->isPlaying());
    // 78 / 60 = 1.3 s have run since the start; less two full rounds of 0.5 s, that leaves 0.3 s.
    EXPECT_NEAR(music->time(), 0.3f, 1e-3f);

    music->volume = 0.8f;
    AudioListener::volume = 0.5f;
    h.Step();
    // The volume heard is source times listener: 0.8 * 0.5 = 0.4. Below, 3.0 counts as 1.0, so 1.0
    // * 0.5 = 0.5, while an unclamped product would be 1.5.
    EXPECT_EQ(Heard(), std::vector<std::string>{"Loop@0.4"});
    music->volume = 3.0f;  // out of range: used as full volume
    h.Step();
    EXPECT_EQ(Heard(), std::vector<std::string>{"Loop@0.5"});
}

// Each case applies one cause of silence, checks that the source still reports isPlaying() while
// nothing is heard, then removes the cause and expects the loop back without a new Play().
TEST_F(AudioTest, SilencedSourcesComeBackWhenTheCauseGoes) {
    struct Case {
        const char* what;
        // Called with true to bring the silence about and with false to lift it. The camera is
        // passed along because two of the cases act on the AudioListener it carries or on the
        // object itself.
        std::function<void(AudioSource&, engine::GameObject& camera, bool)> silence;
        bool timeRuns;  // a pause holds the clip where it is; everything else lets it run on
    } cases[] = {
        {"mute", [](AudioSource& s, engine::GameObject&, bool on) { s.mute = on; }, true},
        {"listener pause", [](AudioSource&, engine::GameObject&, bool on) { AudioListener::pause = on; }, false},
        {"listener switched off",
         [](AudioSource&, engine::GameObject& cam, bool on) { cam.GetComponent<AudioListener>()->enabled = !on; },
         true},
        {"listener object hidden", [](AudioSource&, engine::GameObject& cam, bool on) { cam.SetActive(!on); }, true},
    };
    // A fresh harness and scene for each case start the clip from 0 again, so the times of one
    // case do not depend on the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness h(Fixture());
        h.LoadScene("Music");
        h.Step(7);
        AudioSource* music = Source(h, "SystemManager");
        engine::GameObject* camera = h.Find("Main Camera");
        const float before = music->time();
        EXPECT_NEAR(before, 0.1f, 1e-3f);

        c.silence(*music, *camera, true);
        h.Step(12);
        EXPECT_TRUE(Heard().empty());
        EXPECT_TRUE(music->isPlaying());
        // Twelve frames are 0.2 s: from 0.1 s a running clip reaches 0.3 s, while a paused one
        // stays at 0.1 s.
        EXPECT_NEAR(music->time(), c.timeRuns ? before + 0.2f : before, 1e-3f);

        c.silence(*music, *camera, false);
        h.Step();
        EXPECT_EQ(Heard(), std::vector<std::string>{"Loop@0.5"});
        // The frame that lifts the silence counts as well. A clip that kept running has moved 13
        // frames, to about 0.317 s; a paused one has moved a single frame, to about 0.117 s.
        EXPECT_NEAR(music->time(), c.timeRuns ? before + 13 / 60.0f : before + 1 / 60.0f, 1e-3f);
    }
}

TEST_F(AudioTest, PauseStopAndTheSourceSwitch) {
    GameHarness h(Fixture());
    h.LoadScene("Music");
    h.Step(7);
    AudioSource* music = Source(h, "SystemManager");

    music->Pause();
    h.Step(6);
    EXPECT_FALSE(music->isPlaying());
    // Seven steps brought the clip to 0.1 s and the six paused ones add nothing. After UnPause()
    // six more add 0.1 s, so it resumes from where it was held and does not restart.
    EXPECT_NEAR(music->time(), 0.1f, 1e-3f);
    EXPECT_TRUE(Heard().empty());
    music->UnPause();
    h.Step(6);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time(), 0.2f, 1e-3f);

    music->Stop();
    h.Step();
    EXPECT_FALSE(music->isPlaying());
    // Unlike Pause(), Stop() gives up the position, so time() reads exactly 0 and no tolerance is
    // needed.
    EXPECT_EQ(music->time(), 0.0f);
    EXPECT_TRUE(Heard().empty());

    // Switching a source off stops it; on again, playOnAwake starts the clip afresh.
    music->Play();
    h.Step(3);
    music->enabled = false;
    h.Step();
    EXPECT_FALSE(music->isPlaying());
    music->enabled = true;
    h.Step();
    EXPECT_TRUE(music->isPlaying());
    // Still exactly 0 after a step, because the frame in which playOnAwake starts the clip does
    // not advance it.
    EXPECT_EQ(music->time(), 0.0f);

    // A clip without loop ends by itself.
    AudioSource* jingle = Source(h, "Jingle");
    jingle->Play();
    h.Step();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Loop@0.5", "Blip@1"}));
    h.Step(7);  // past its 0.1 s
    EXPECT_FALSE(jingle->isPlaying());
    EXPECT_EQ(Heard(), std::vector<std::string>{"Loop@0.5"});

    // A new clip replaces the one playing.
    music->clip = jingle->clip;
    h.Step();
    // The swap ends the old loop but does not start the new clip, which would need a Play() of its
    // own.
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioTest, OneShotsAreCountedAndPlayOverTheClip) {
    GameHarness h(Fixture());
    h.LoadScene("Music");
    h.Step();
    AudioSource* music = Source(h, "SystemManager");
    auto blip = AudioClip::Load("sound/Blip");
    ASSERT_NE(blip, nullptr);

    music->PlayOneShot(blip, 0.5f);
    music->PlayOneShot(blip);
    music->PlayOneShot(nullptr);  // nothing to play
    EXPECT_EQ(AudioSystem::OneShotCount(), 2);
    h.Step();
    // A one-shot's scale is multiplied by the source volume: 0.5 * 0.5 = 0.25 for the first, and 1
    // * 0.5 = 0.5 for the second, which uses the default scale. The loop goes on beside them.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"Loop@0.5", "Blip!@0.25", "Blip!@0.5"}));
    h.Step(7);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Loop@0.5"});
    EXPECT_TRUE(music->isPlaying());

    // A muted source's one-shot counts but is not heard; Stop() ends one-shots too.
    music->mute = true;
    music->PlayOneShot(blip);
    EXPECT_EQ(AudioSystem::OneShotCount(), 3);
    h.Step();
    EXPECT_TRUE(Heard().empty());
    music->mute = false;
    music->PlayOneShot(blip);
    music->Stop();
    h.Step();
    EXPECT_TRUE(Heard().empty());

    // A switched-off source plays nothing.
    music->enabled = false;
    music->PlayOneShot(blip);
    // The count stood at 3 after the muted one-shot and rose to 4 with the one cut off by Stop().
    // The call on the disabled source adds nothing, so it stays at 4.
    EXPECT_EQ(AudioSystem::OneShotCount(), 4);
}

TEST_F(AudioTest, DestroyedSourcesAndUnloadedScenesFallSilent) {
    GameHarness h(Fixture());
    h.LoadScene("Music");
    h.Step();
    Source(h, "SystemManager")->PlayOneShot(AudioClip::Load("sound/Blip"));
    h.Step();
    EXPECT_EQ(Heard().size(), 2u);
    engine::Destroy(h.Find("SystemManager"));
    h.Step();
    // The one-shot lasts 0.1 s and has had only a couple of frames, so the silence comes from
    // destroying its source and not from the sound running out.
    EXPECT_TRUE(Heard().empty());

    h.LoadScene("Music");
    h.Step();
    EXPECT_EQ(Heard(), std::vector<std::string>{"Loop@0.5"});
    h.runtime().RequestLoad("Quiet");
    // RequestLoad() only asks for the change; the frames that follow carry it out, so the scene
    // name is checked after stepping.
    h.Step(2);
    EXPECT_EQ(h.SceneName(), "Quiet");
    EXPECT_TRUE(Heard().empty());
}

// A looping clip whose source carries it across loads goes on, where it was,
// in a source of the next scene that plays it the same way, at that source's
// volume and mute; everything else stops as before.
TEST_F(AudioTest, ALoopCarriedAcrossALoadGoesOnWhereItWas) {
    struct Case {
        const char* next;      // loaded after 0.1 s of "Theme"
        const char* thenLoad;  // requested in the first frame of `next` ("" = it stays)
        bool paused;           // the old source was paused at the load
        const char* heard;     // once the scene that stays has run a frame ("" = nothing)
        bool goesOn;           // the next scene's source plays the clip from where it was
    } cases[] = {
        {"Theme", "", false, "Loop@0.5", true},
        {"ThemeMuted", "", false, "", true},           // muted by the new scene, and still going on
        {"Quiet", "Theme", false, "Loop@0.5", true},   // through a scene that is replaced at once
        {"Music", "", false, "Loop@0.5", false},       // a source that does not carry starts it over
        {"ThemeOnce", "", false, "Loop@0.5", false},   // so does one that does not loop
        {"OtherTheme", "", false, "Blip@0.5", false},  // another track: the old one stops
        {"Quiet", "", false, "", false},
        {"Theme", "", true, "Loop@0.5", false},        // a paused loop is not carried
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.next) + (*c.thenLoad ? std::string(" then ") + c.thenLoad : "") +
                     (c.paused ? " paused" : ""));
        GameHarness h(Fixture());
        h.LoadScene("Theme");
        h.Step(7);  // the first frame starts it, six more are 0.1 s
        AudioSource* old = Source(h, "SystemManager");
        ASSERT_NEAR(old->time(), 0.1f, 1e-4f);
        old->PlayOneShot(AudioClip::Load("sound/Blip"));
        Source(h, "Jingle")->Play();
        if (c.paused) old->Pause();
        h.LoadScene(c.next);
        int frames = 1;
        if (*c.thenLoad) h.runtime().RequestLoad(c.thenLoad), ++frames;
        h.Step(frames);
        EXPECT_EQ(h.SceneName(), *c.thenLoad ? c.thenLoad : c.next);
        EXPECT_EQ(Heard(), *c.heard ? std::vector<std::string>{c.heard} : std::vector<std::string>{});
        EXPECT_EQ(AudioSystem::CarriedCount(), 0);
        AudioSource* now = Source(h, "SystemManager");
        if (c.goesOn) {
            ASSERT_NE(now, nullptr);
            EXPECT_TRUE(now->isPlaying());
            EXPECT_NEAR(now->time(), 0.1f + frames * GameHarness::kFrameTime, 1e-4f);
        } else if (now && now->isPlaying()) {
            EXPECT_EQ(now->time(), 0.0f);  // begun in this frame
        }
    }
}

TEST_F(AudioTest, MissingBrokenAndUnsafeClipsAreLoggedOnceAndPlayNothing) {
    // Set up ahead of the harness and the scene load, so that messages logged while the scene
    // resolves its clips are caught too.
    engine::LogCapture log;
    GameHarness h(Fixture());
    h.LoadScene("MissingClip");
    h.Step(3);
    EXPECT_EQ(AudioClip::Load("sound/Nope"), nullptr);
    EXPECT_EQ(AudioClip::Load("../sound/Loop"), nullptr);
    EXPECT_EQ(AudioClip::Load("../sound/Loop"), nullptr);
    EXPECT_EQ(log.Count("sound/Nope"), 1);
    EXPECT_EQ(log.Count("sound/Broken"), 1);
    // The path was requested twice above, yet one message is expected: repeated failures must not
    // fill the log.
    EXPECT_EQ(log.Count("../sound/Loop"), 1);

    AudioSource* music = Source(h, "Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clip, nullptr);
    music->Play();
    music->PlayOneShot(music->clip);
    h.Step();
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(Heard().empty());
    // With a null clip neither Play() nor PlayOneShot() has any effect, and the one-shot is not
    // even counted.
    EXPECT_EQ(AudioSystem::OneShotCount(), 0);
}

// The real mixer on SDL's dummy sound driver (no sound card needed), over the
// audio fixtures; both are put back when the scope ends.
struct DummyMixer {
    // This initializer runs before the constructor body, so it keeps the content root that was in
    // force before the fixtures replace it.
    fs::path root = engine::Resources::ContentRoot();
    DummyMixer() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::Resources::SetContentRoot(GALLEYS_TEST_FIXTURES "/audio");
    }
    ~DummyMixer() {
        engine::Resources::SetContentRoot(root);
        unsetenv("SDL_AUDIODRIVER");
    }
};

// The real mixer, on SDL's dummy sound driver (no sound card needed).
TEST_F(AudioTest, TheMixerChannelsFollowTheSources) {
    // Declared before the runtime, so it is destroyed after it: the driver setting and the content
    // root stay in place while the audio system shuts down, also when the test is skipped.
    DummyMixer mixer;
    // Restart SDL's tick counter with the device, so that the pause below comes
    // as early as it can: the mixer used to drop a pause made at tick 0.
    SDL_Quit();
    {
        engine::Runtime rt(false);  // not headless: the device is opened
        auto* audio = static_cast<AudioSystem*>(rt.AddService(std::make_unique<AudioSystem>(rt)));
        if (!audio->deviceOpen()) GTEST_SKIP() << "the dummy sound driver is not available";
        // "volume" for each busy channel, "volume paused" when held.
        auto channels = [] {
            std::vector<std::string> out;
            // Mix_Playing() also reports paused channels, so held sounds stay in the list.
            // Mix_Volume() with -1 reads the volume without changing it.
            for (int c = 0; c < AudioSystem::kChannels; ++c)
                if (Mix_Playing(c))
                    out.push_back(std::to_string(Mix_Volume(c, -1)) + (Mix_Paused(c) ? " paused" : ""));
            return out;
        };
        rt.LoadSceneNow("Music");
        rt.StepFrame(1 / 60.0f);
        // SDL_mixer counts volume from 0 to 128, so the source volume of 0.5 becomes 64.
        EXPECT_EQ(channels(), std::vector<std::string>{"64"});
        AudioSource* music = engine::GameObject::Find("SystemManager")->GetComponent<AudioSource>();
        music->mute = true;
        rt.StepFrame(1 / 60.0f);
        EXPECT_EQ(channels(), std::vector<std::string>{"0"});
        music->mute = false;
        AudioListener::pause = true;
        music->PlayOneShot(AudioClip::Load("sound/Blip"), 0.5f);
        rt.StepFrame(1 / 60.0f);
        // Under a listener pause both the loop and the one-shot started during it occupy a
        // channel, held and at volume 0.
        EXPECT_EQ(channels(), (std::vector<std::string>{"0 paused", "0 paused"}));
        AudioListener::pause = false;
        rt.StepFrame(1 / 60.0f);
        // Both are released by the same frame: the loop at 0.5 * 128 = 64 and the one-shot at 0.5
        // * 0.5 * 128 = 32.
        EXPECT_EQ(channels(), (std::vector<std::string>{"64", "32"}));
        engine::Destroy(music->gameObject);
        rt.StepFrame(1 / 60.0f);
        EXPECT_TRUE(channels().empty());
    }
}

// A scene change gives back the samples no channel plays any more; a clip
// played again is decoded again.
TEST_F(AudioTest, ASceneChangeFreesTheSamplesOfTheOldScene) {
    DummyMixer mixer;
    engine::Runtime rt(false);
    auto* audio = static_cast<AudioSystem*>(rt.AddService(std::make_unique<AudioSystem>(rt)));
    if (!audio->deviceOpen()) GTEST_SKIP() << "the dummy sound driver is not available";
    rt.LoadSceneNow("Music");
    rt.StepFrame(1 / 60.0f);
    AudioSource* music = engine::GameObject::Find("SystemManager")->GetComponent<AudioSource>();
    // This shared pointer keeps the clip object alive across the scene changes, so its chunk can
    // be inspected after the scene that used it is gone.
    std::shared_ptr<AudioClip> clip = music->clip;
    ASSERT_TRUE(clip && clip->loadedChunk());
    rt.LoadSceneNow("Quiet");
    rt.StepFrame(1 / 60.0f);
    EXPECT_EQ(clip->loadedChunk(), nullptr);
    rt.LoadSceneNow("Music");
    rt.StepFrame(1 / 60.0f);
    // The same clip object has a chunk again, so reloading the scene reuses the cached clip and
    // only its samples had been freed.
    EXPECT_NE(clip->loadedChunk(), nullptr);
    EXPECT_EQ(AudioSystem::Playing().size(), 1u);
}

// On the mixer a carried loop keeps its channel through the load: it is never
// halted and started again, only given the new scene's volume.
TEST_F(AudioTest, ACarriedLoopKeepsItsMixerChannel) {
    DummyMixer mixer;
    engine::Runtime rt(false);
    auto* audio = static_cast<AudioSystem*>(rt.AddService(std::make_unique<AudioSystem>(rt)));
    if (!audio->deviceOpen()) GTEST_SKIP() << "the dummy sound driver is not available";
    static int halted;
    halted = 0;
    Mix_ChannelFinished([](int) { ++halted; });
    // "channel:volume" for each busy channel.
    auto channels = [] {
        std::vector<std::string> out;
        for (int c = 0; c < AudioSystem::kChannels; ++c)
            if (Mix_Playing(c)) out.push_back(std::to_string(c) + ":" + std::to_string(Mix_Volume(c, -1)));
        return out;
    };
    rt.LoadSceneNow("Theme");
    rt.StepFrame(1 / 60.0f);
    const std::vector<std::string> first = channels();
    ASSERT_EQ(first.size(), 1u);
    const std::string channel = first[0].substr(0, first[0].find(':'));
    rt.LoadSceneNow("Theme");
    rt.StepFrame(1 / 60.0f);
    EXPECT_EQ(channels(), first);
    rt.LoadSceneNow("ThemeMuted");
    rt.StepFrame(1 / 60.0f);
    EXPECT_EQ(channels(), std::vector<std::string>{channel + ":0"});
    EXPECT_EQ(halted, 0);
    rt.LoadSceneNow("Quiet");
    rt.StepFrame(1 / 60.0f);
    EXPECT_TRUE(channels().empty());
    EXPECT_EQ(halted, 1);
    Mix_ChannelFinished(nullptr);
}

TEST_F(AudioTest, OggIsPreferredAndItsLengthComesFromTheLastPage) {
    const testsupport::TempDir temp("galleys_audio");
    fs::path dir = temp.path();
    auto oldRoot = engine::Resources::ContentRoot();
    engine::Resources::SetContentRoot(dir);
    fs::copy_file(GALLEYS_TEST_FIXTURES "/audio/sound/Loop.wav", dir / "Theme.wav");
    {
        // Headers only: an identification packet (stereo, 44.1 kHz), the
        // comment and setup packets (stubs) and a last page at sample 88200.
        std::ofstream ogg(dir / "Theme.ogg", std::ios::binary);
        auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) ogg.put(static_cast<char>(v >> (8 * i))); };
        auto page = [&](uint8_t type, uint64_t granule, uint32_t seq, int segment) {
            ogg.write("OggS", 4);
            ogg.put(0);
            ogg.put(static_cast<char>(type));
            u32(static_cast<uint32_t>(granule));
            u32(static_cast<uint32_t>(granule >> 32));
            u32(0x1234);
            u32(seq);
            u32(0);
            ogg.put(segment ? 1 : 0);
            if (segment) ogg.put(static_cast<char>(segment));
        };
        page(2, 0, 0, 30);
        ogg.put(1);
        ogg.write("vorbis", 6);
        u32(0);
        ogg.put(2);
        u32(44100);
        for (int i = 0; i < 12; ++i) ogg.put(0);
        ogg.put(static_cast<char>(0xb8));
        ogg.put(1);
        page(0, 0, 1, 7);
        ogg.write("\3vorbis", 7);
        page(0, 0, 2, 7);
        ogg.write("\5vorbis", 7);
        page(4, 88200, 3, 0);
    }
    auto clip = AudioClip::Load("Theme");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(fs::path(clip->file()).extension(), ".ogg");
    EXPECT_EQ(clip->name(), "Theme");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_NEAR(clip->length(), 2.0f, 1e-4f);
    engine::Resources::SetContentRoot(oldRoot);
}

// Sound files built to stall the game: each is refused from its first and
// last bytes, in little time and memory, with one line.
TEST_F(AudioTest, ClipsWhoseHeaderDoesNotOpenWithinTheBudgetAreRefused) {
    const testsupport::TempDir temp("galleys_hostile_sound");
    const fs::path dir = temp.path();
    auto page = [](std::string& out, uint32_t seq, uint64_t granule, const std::string& packet) {
        std::string p = "OggS";
        p += '\0';
        p += seq == 0 ? '\2' : '\0';
        for (int i = 0; i < 8; ++i) p += static_cast<char>(granule >> (8 * i));
        for (uint32_t v : {0x1234u, seq, 0u})
            for (int i = 0; i < 4; ++i) p += static_cast<char>(v >> (8 * i));
        p += '\1';
        p += static_cast<char>(packet.size());
        out += p + packet;
    };
    std::string id = std::string("\1vorbis") + std::string(4, '\0') + "\2" + std::string("\x44\xac\0\0", 4) +
                     std::string(12, '\0') + "\xb8\1";
    std::string firstOnly, headers;
    page(firstOnly, 0, 0, id);
    headers = firstOnly;
    page(headers, 1, 0, "\3vorbis");
    page(headers, 2, 0, "\5vorbis");
    auto sparse = [&](const char* name, const std::string& head, uint64_t size) {
        std::ofstream(dir / name, std::ios::binary) << head;
        fs::resize_file(dir / name, size);  // zeros that take no disk
    };
    sparse("Garbage.ogg", firstOnly, 200u << 20);
    sparse("Endless.ogg", headers, 200u << 20);
    sparse("Short.wav", std::string("RIFF\0\0\0\0WAVEJUNK\xf0\xff\xff\x0f", 20), 200u << 20);
    struct Case {
        const char* clip;
        const char* logged;
    };
    const Case cases[] = {
        {"Garbage", "Vorbis headers do not open within its first 256 KiB"},
        {"Endless", "no end page of its stream in its last 128 KiB"},
        {"Short", "WAVE file without a usable format or data chunk in its first 256 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        testsupport::Footprint f = testsupport::Measure([&] {
            engine::Resources::SetContentRoot(dir);
            if (AudioClip::Load(c.clip)) engine::Log::Info("loaded");
        });
        std::cout << testsupport::Describe(c.clip, f);
        ASSERT_TRUE(f.finished);
        EXPECT_EQ(f.lines, 1) << f.log;
        EXPECT_EQ(testsupport::Count(f.log, c.logged), 1) << f.log;
        EXPECT_LT(f.peakMiB, 200.0);
    }
}

// Music and long clips play from their file on the mixer's stream: nothing is
// decoded whole, and the stream follows the source's volume and pause.
TEST_F(AudioTest, LongClipsStreamAndShortOnesAreDecoded) {
    DummyMixer mixer;
    const testsupport::TempDir temp("galleys_stream");
    fs::copy_file(GameHarness::GameContentRoot() + "/sound/Map/EgyptNile.ogg", temp.path() / "Long.ogg");
    fs::copy_file(GALLEYS_TEST_FIXTURES "/audio/sound/Blip.wav", temp.path() / "Blip.wav");
    engine::Resources::SetContentRoot(temp.path());
    engine::Runtime rt(false);
    auto* audio = static_cast<AudioSystem*>(rt.AddService(std::make_unique<AudioSystem>(rt)));
    if (!audio->deviceOpen()) GTEST_SKIP() << "the dummy sound driver is not available";
    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    engine::GameObject* go = scene.CreateObject("Player", nullptr);
    go->AddComponent<engine::AudioListener>();
    auto* source = go->AddComponent<AudioSource>();
    source->clip = AudioClip::Load("Long");
    ASSERT_NE(source->clip, nullptr);
    EXPECT_TRUE(source->clip->streams());
    source->loop = true;
    source->volume = 0.5f;
    source->Play();
    source->PlayOneShot(AudioClip::Load("Blip"));
    rt.StepFrame(1 / 60.0f);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    EXPECT_EQ(source->clip->loadedChunk(), nullptr) << "never decoded whole";
    EXPECT_NE(source->clip->loadedMusic(), nullptr);
    EXPECT_NE(AudioClip::Load("Blip")->loadedChunk(), nullptr) << "a short effect is decoded as before";
    source->Pause();
    rt.StepFrame(1 / 60.0f);
    EXPECT_TRUE(Mix_PausedMusic());
    source->UnPause();
    rt.StepFrame(1 / 60.0f);
    EXPECT_FALSE(Mix_PausedMusic());
    source->Stop();
    rt.StepFrame(1 / 60.0f);
    EXPECT_FALSE(Mix_PlayingMusic());
}

// Streamed music carried across a load keeps the mixer's stream: it is not
// halted, nor its file opened again, and takes the new scene's volume.
TEST_F(AudioTest, CarriedMusicKeepsTheMixerStream) {
    DummyMixer mixer;
    const testsupport::TempDir temp("galleys_carried_stream");
    fs::copy_file(GameHarness::GameContentRoot() + "/sound/Map/EgyptNile.ogg", temp.path() / "Long.ogg");
    fs::create_directory(temp.path() / "Scenes");
    auto scene = [&](const char* name, const char* music) {
        std::ofstream(temp.path() / "Scenes" / (std::string(name) + ".scene.json"))
            << R"({"objects": [{"name": "Main Camera", "components": [{"type": "AudioListener"}]})" << music << "]}";
    };
    scene("Map", R"(, {"name": "SystemManager", "components": [{"type": "AudioSource", "clip": "Long", "loop": true,
                       "volume": 0.5, "carryAcrossLoads": true}]})");
    scene("MapLoud", R"(, {"name": "SystemManager", "components": [{"type": "AudioSource", "clip": "Long",
                           "loop": true, "carryAcrossLoads": true}]})");
    scene("Quiet", "");
    engine::Resources::SetContentRoot(temp.path());
    engine::Runtime rt(false);
    auto* audio = static_cast<AudioSystem*>(rt.AddService(std::make_unique<AudioSystem>(rt)));
    if (!audio->deviceOpen()) GTEST_SKIP() << "the dummy sound driver is not available";
    static int stopped;
    stopped = 0;
    Mix_HookMusicFinished([] { ++stopped; });
    rt.LoadSceneNow("Map");
    rt.StepFrame(1 / 60.0f);
    std::shared_ptr<AudioClip> clip = AudioClip::Load("Long");
    ASSERT_TRUE(clip->streams());
    Mix_Music* stream = clip->loadedMusic();
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    for (const char* next : {"Map", "MapLoud"}) {
        SCOPED_TRACE(next);
        rt.LoadSceneNow(next);
        rt.StepFrame(1 / 60.0f);
        EXPECT_TRUE(Mix_PlayingMusic());
        EXPECT_EQ(clip->loadedMusic(), stream);
        EXPECT_EQ(stopped, 0);
    }
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
    rt.LoadSceneNow("Quiet");
    rt.StepFrame(1 / 60.0f);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(clip->loadedMusic(), nullptr);  // given back with the scene change
    Mix_HookMusicFinished(nullptr);
}

TEST_F(AudioTest, TheGameSoundsAreThere) {
    auto oldRoot = engine::Resources::ContentRoot();
    engine::Resources::SetContentRoot(GameHarness::GameContentRoot());
    struct Case {
        const char* path;
        // Bounds in seconds, both inclusive. Music tracks must run one to three minutes, while
        // effects must be short but not empty.
        float minLength, maxLength;
    } cases[] = {
        {"sound/Map/EgyptNile", 60, 180},        {"sound/City/Heliopolis", 60, 180},
        {"sound/City/Memphis", 60, 180},         {"sound/City/Babylon", 60, 180},
        {"sound/City/Nineveh", 60, 180},         {"sound/Battle/WarDrums", 60, 180},
        {"sound/Battle/RamSpeed", 60, 180},      {"sound/Battle/BronzeHorns", 60, 180},
        {"sound/Battle/StormOars", 60, 180},     {"sound/Battle/CorsairChase", 60, 180},
        {"sound/Effects/BallistaShot", 0.1f, 3}, {"sound/Effects/CatapultShot", 0.1f, 3},
        {"sound/Effects/ScorpioShot", 0.1f, 3},  {"sound/Effects/HitWood", 0.1f, 3},
        {"sound/Effects/Explosion", 0.5f, 3},    {"sound/Effects/Splash", 0.1f, 3},
        {"sound/Effects/ShipSinking", 0.5f, 6},  {"sound/Effects/Click", 0.01f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto clip = AudioClip::Load(c.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->length(), c.minLength);
        EXPECT_LE(clip->length(), c.maxLength);
    }
    engine::Resources::SetContentRoot(oldRoot);
}

}  // namespace
