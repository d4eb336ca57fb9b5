/*
 * Keeps the playback state of a sound emitter: one main voice plus a list of one-shot voices.
 * Starting a sound only fills in a voice; AudioSystem, which walks the list of live sources after
 * each update, advances its time and gives it a mixer channel. Stopping acts at once, halting the
 * channel and clearing the voice. Constructor and destructor keep that shared list in step with
 * the objects that exist.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Context.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Settings.h"

namespace engine {
namespace {
// What a scene entry sets and a dump shows of a source, besides its clip.
const Field<AudioSource> kFields[] = {{"loop", &AudioSource::loop},
                                      {"mute", &AudioSource::mute},
                                      {"volume", &AudioSource::volume},
                                      {"playOnAwake", &AudioSource::playOnAwake, kNotDumped},
                                      {"carryAcrossLoads", &AudioSource::carryAcrossLoads, kNotDumped}};

struct Live {
    std::vector<AudioSource*> all;
};
std::vector<AudioSource*>& Sources() { return Context::Get().State<Live>().all; }
}  // namespace

const std::vector<AudioSource*>& AudioSource::All() { return Sources(); }

AudioSource::AudioSource() { Sources().push_back(this); }

AudioSource::~AudioSource() {
    HaltAll();
    auto& all = Sources();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void AudioSource::Deserialize(const Settings& s) {
    if (s.Has("clip")) {
        std::string path = s.String("clip");
        clip = path.empty() ? nullptr : AudioClip::Load(path);
    }
    ReadFields(s, *this, kFields);
}

void AudioSource::Awake() {
    // Recorded here so that AudioSystem::Advance does not take the first frame for a switch from
    // off to on and call Play() again.
    wasOn_ = isActiveAndEnabled();
    if (wasOn_ && playOnAwake) Play();
}

void AudioSource::OnDestroy() { HaltAll(); }

void AudioSource::Play() {
    if (destroyed() || !gameObject || !isActiveAndEnabled()) return;
    // Halt before the reset, which forgets the channel number.
    AudioSystem::Halt(main_.channel);
    main_ = Voice{};
    paused_ = false;
    if (!clip) return;
    // A carried voice arrives with its channel and time, so it must not be marked fresh or
    // restarted.
    if (carryAcrossLoads && loop && AudioSystem::TakeCarried(clip, main_)) return;
    main_.clip = clip;
    main_.active = true;
    // Skips the first time step: SyncDevice starts an unlooped voice only while its time is still
    // 0.
    main_.fresh = true;
}

void AudioSource::Stop() {
    AudioSystem::Halt(main_.channel);
    main_ = Voice{};
    paused_ = false;
    for (auto& v : oneShots_) AudioSystem::Halt(v.channel);
    oneShots_.clear();
}

void AudioSource::Pause() {
    if (main_.active) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || destroyed() || !gameObject || !isActiveAndEnabled()) return;
    Voice v;
    v.clip = oneShot;
    // Scales above 1 are kept: volume 0.5 with scale 1.5 gives 0.75.
    v.scale = std::max(0.0f, volumeScale);
    v.active = true;
    v.fresh = true;
    oneShots_.push_back(std::move(v));
    AudioSystem::CountOneShot();
}

bool AudioSource::Audible() const {
    return !mute && !AudioListener::pause && AudioListener::AnyActive();
}

float AudioSource::EffectiveVolume(float scale) const {
    if (!Audible()) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f) * std::clamp(AudioListener::volume, 0.0f, 1.0f) * scale;
}

// Leaves the channel at -1, which Halt ignores, so a second run from the destructor cannot cut off
// a later user of that channel.
void AudioSource::HaltAll() {
    AudioSystem::Halt(main_.channel);
    main_.channel = -1;
    main_.active = false;
    for (auto& v : oneShots_) AudioSystem::Halt(v.channel);
    oneShots_.clear();
}

void AudioSource::DumpExtra(nlohmann::json& j) const {
    nlohmann::json shots = nlohmann::json::array();
    for (const auto& v : oneShots_)
        if (v.active && v.clip) shots.push_back(v.clip->path());
    nlohmann::json audio = {{"clip", clip ? clip->path() : ""}, {"playing", isPlaying()}, {"oneShots", shots}};
    DumpFields(audio, *this, kFields);
    j["audio"] = std::move(audio);
}

REGISTER_COMPONENT(AudioSource);

}  // namespace engine
