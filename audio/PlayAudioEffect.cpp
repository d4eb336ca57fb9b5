/*
 * Plays an effect's sound through two table lookups: object name to sound id, then id to file
 * name. Start runs the chain once and stops silently or with a warning when a step finds nothing.
 * The audio source is created only in PlaySound, so it exists only after both lookups succeed, and
 * Update allows for its absence.
 */
#include "audio/PlayAudioEffect.h"

#include "audio/PlayAudio.h"
#include "core/StoreKeys.h"

REGISTER_COMPONENT(PlayAudioEffect);

using engine::Log;
using engine::PersistentStore;

void PlayAudioEffect::Start() {
    s_audio_mute = PersistentStore::GetString(keys::kAudioMute);
    std::string id = GetSoundID();
    if (id.empty()) return;  // not an instantiated effect of the table: silent
    std::string sound = GetSoundName(id);
    if (sound.empty()) {
        Log::Warning("PlayAudioEffect: no sound \"" + id + "\" in " + kSoundTable);
        return;
    }
    PlaySound(sound);
}

void PlayAudioEffect::Update() {
    if (audio) audio->volume = PersistentStore::GetFloat(keys::kAudioVolume);
}

// Adds "(Clone)" to each table name instead of cutting it from the object's: "Smoke" matches the
// object "Smoke(Clone)", while an object named just "Smoke" finds nothing. The last match wins.
std::string PlayAudioEffect::GetSoundID() {
    engine::ElementScan reader(kEffectsTable);
    while (reader.Next()) {
        if (reader.IsEnd() || reader.Name() != "effect") continue;
        auto name = reader.Attr("name");
        if (!name) continue;
        s_name = *name;
        if (s_name + "(Clone)" == gameObject->name) s_sound_id = reader.Attr("sound").value_or("");
    }
    return s_sound_id;
}

// Scans the whole table, so a later duplicate id replaces an earlier one; a match without a
// "sound" attribute gives an empty name, which Start reports as missing.
std::string PlayAudioEffect::GetSoundName(const std::string& id) {
    engine::ElementScan reader(kSoundTable);
    while (reader.Next()) {
        if (reader.IsEnd() || reader.Name() != "sound") continue;
        auto eid = reader.Attr("id");
        if (!eid) continue;
        s_id = *eid;
        if (s_id == id) s_sound = reader.Attr("sound").value_or("");
    }
    return s_sound;
}

void PlayAudioEffect::PlaySound(const std::string& sound) {
    audio = gameObject->AddComponent<engine::AudioSource>();
    audio->playOnAwake = false;
    PlayAudio::ApplyMute(*audio, s_audio_mute);
    audio->volume = PersistentStore::GetFloat(keys::kAudioVolume);
    // If the clip does not load, the source stays in place and plays nothing.
    if (auto clip = engine::AudioClip::Load("sound/Effects/" + sound)) audio->PlayOneShot(clip);
}
