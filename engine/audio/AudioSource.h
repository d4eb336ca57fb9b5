#pragma once
// A sound emitter on an object: one clip that plays, loops, pauses and stops,
// and any number of one-shots on top. What is heard is the source's volume
// times AudioListener::volume; a muted source, a scene without an enabled
// listener and a paused listener are silent. A muted or unheard source keeps
// running (its time goes on); a listener pause holds it where it is. Time runs
// in real seconds: a game time scale of 0 does not stop sound.
//
// Switching the source or its object off stops it; switching it on again plays
// its clip when playOnAwake is set. Destroying it (or its scene) stops everything
// it plays, except a looping clip carried across a scene load (below).
//
// Scene settings: "clip" (resource path without extension), "loop", "mute",
// "volume" (0..1), "playOnAwake" (default true), "carryAcrossLoads".
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;  // changing it while playing stops the old clip
    bool loop = false;
    bool mute = false;
    float volume = 1.0f;  // used clamped to 0..1
    bool playOnAwake = true;
    // Music that must not restart when its scene is loaded again: a looping
    // clip still playing when the scene is replaced goes on sounding, and a
    // source of the next scene with this set that plays the same clip looping
    // in its first frame takes it over where it is, with its own volume and
    // mute. Not taken by then, it stops.
    bool carryAcrossLoads = false;

    // Plays `clip` from its start (nothing without a clip or while switched
    // off), or from where it is when it was carried across the load.
    void Play();
    void Stop();  // the clip and the one-shots
    void Pause();
    void UnPause();
    // Plays `oneShot` once on top of whatever plays, at volume × volumeScale.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    // True from Play() until Stop(), Pause() or the end of an unlooped clip.
    bool isPlaying() const { return main_.active && !paused_; }
    // Playback position of the clip in seconds.
    float time() const { return main_.active ? main_.time : 0.0f; }
    // Effective volume: what the mixer is given for this source's clip (0 when silent).
    float EffectiveVolume(float scale = 1.0f) const;
    // Heard at all: not muted, a listener in the scene, not paused.
    bool Audible() const;

    void Awake() override;
    void OnDestroy() override;
    void Deserialize(const Settings& settings) override;
    // "audio": the clip's resource path, whether it plays, mute, volume, loop,
    // and the one-shots still sounding.
    void DumpExtra(nlohmann::json& j) const override;

    // Every live source (the audio system walks them each frame).
    static const std::vector<AudioSource*>& All();

private:
    friend class AudioSystem;
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        float time = 0.0f;
        float scale = 1.0f;
        bool active = false;
        bool fresh = false;  // started this frame: its time starts counting next frame
        int channel = -1;    // mixer channel; -1 when silent or on the silent device
        bool channelPaused = false;
    };
    void HaltAll();
    Voice main_;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
    bool wasOn_ = false;  // active and enabled when last seen
};

}  // namespace engine
