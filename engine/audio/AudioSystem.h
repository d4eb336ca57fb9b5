#pragma once
// Mixes the audio sources of the running scene with SDL2_mixer. Every short
// clip and one-shot gets a mixer channel of its own, so several loops can play
// at once; music and other long clips stream on the mixer's one music stream
// (one at a time; a second waits for it, said once). Without a window (headless runs, tests) or when no sound device
// opens, the same state is kept on a silent device: clocks advance in real
// time and one-shots are counted, so what would be heard can be checked.
#include <memory>
#include <string>
#include <vector>

typedef struct _Mix_Music Mix_Music;

#include "engine/audio/AudioSource.h"
#include "engine/scene/Runtime.h"

namespace engine {

class AudioSystem : public Service {
public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;
    const char* Name() const override { return "AudioSystem"; }
    void AfterUpdate() override;
    void SceneUnloading(Scene& scene) override;

    static constexpr int kChannels = 32;

    // True when a real sound device is open.
    bool deviceOpen() const { return deviceOpen_; }

    // What is heard right now: every clip and one-shot that plays and is not
    // silenced by mute, a missing or disabled listener, or the listener pause.
    struct Sound {
        std::string clip;    // clip name ("EgyptNile")
        std::string path;    // resource path ("sound/Map/EgyptNile")
        std::string object;  // path of the source's object
        float volume = 0;    // effective volume 0..1
        float time = 0;      // seconds into the clip
        bool loop = false;
        bool oneShot = false;
    };
    static std::vector<Sound> Playing();
    // Clips carried across the last scene load that no source has taken yet.
    static int CarriedCount();
    // One-shots started since this runtime began (heard or not).
    static int OneShotCount() { return oneShots_; }

    // Used by AudioSource.
    static void Halt(int channel);
    static void CountOneShot() { ++oneShots_; }
    // Hands a carried voice of `clip` to a source of the new scene.
    static bool TakeCarried(const std::shared_ptr<AudioClip>& clip, AudioSource::Voice& into);

private:
    // A looping clip whose scene went while it played: it sounds on until a
    // source of the next scene takes it, or that scene has run a frame and
    // stays (a scene replaced at the end of its first frame passes it on).
    struct Carried {
        AudioSource::Voice voice;
        long frame = 0;       // of the load
        float volume = 0;     // effective, when carried
        bool audible = false;
    };
    void ReleaseCarried();
    void Advance(float dt);
    void SyncDevice();

    // Decoded music runs to tens of megabytes a piece: after a scene change the
    // clips no channel plays any more give their samples back (decoded again
    // when played).
    void ReleaseIdleChunks();

    Runtime& runtime_;
    std::vector<Carried> carried_;
    bool deviceOpen_ = false;
    bool sceneChanged_ = false;
    bool reportedNoChannel_ = false;
    bool reportedStreamBusy_ = false;
    Mix_Music* music_ = nullptr;  // on the mixer's stream now
    static inline int oneShots_ = 0;
};

}  // namespace engine
