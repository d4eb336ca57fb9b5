#pragma once
#include <string>

#include "engine/Engine.h"

// An effect's sound: when an effect object made from a template starts, its
// template name (the object name less "(Clone)") is looked up in the effects
// table, and the sound id found there in the effect sound table; that sound
// plays once. Follows "audioVolume" every frame.
class PlayAudioEffect : public engine::Component {
public:
    static constexpr const char* kEffectsTable = "XML_Store/XML_effects/battle_effects";
    static constexpr const char* kSoundTable = "XML_Store/XML_sound/sound_effects";

    std::string s_name;      // "name" of the effect element last examined
    std::string s_sound_id;  // sound id found for this object
    std::string s_id;        // "id" of the sound element last examined
    std::string s_sound;     // sound file name found
    std::string s_audio_mute;
    engine::AudioSource* audio = nullptr;

    void Start() override;
    void Update() override;

    std::string GetSoundID();
    std::string GetSoundName(const std::string& id);
    void PlaySound(const std::string& sound);
};
