#pragma once
#include <memory>
#include <string>

#include "engine/Engine.h"

// The scene's music: picks one looping track by the scene and, in cities and
// battles, by the music id the map stored for the place chosen; follows
// "audioVolume" every frame. The settings panel mutes and unmutes `audio`
// directly while the scene runs. The track starts at the end of the scene's
// first frame, and not at all when that frame asks for another load (the
// first start's reload of the map): it starts once, in the scene that stays.
// A track still playing when its scene is replaced by one with the same track
// goes on where it is, at the new scene's volume and mute.
class PlayAudio : public engine::Component {
public:
    static constexpr const char* kCityTable = "XML_Store/XML_sound/sound_city";
    static constexpr const char* kBattleTable = "XML_Store/XML_sound/sound_battle_background";

    std::string filepath;      // resource path of the track
    std::string s_sound;       // id looked up
    std::string s_sound_name;  // file name found
    int i_sound = 0;           // the corsair scene's drawn id
    std::string s_id;          // id of the element last examined
    std::string s_audio_mute;  // "audioMute"
    std::string currScene;     // the scene this component was created in
    engine::AudioSource* audio = nullptr;

    void Awake() override;
    // Chooses the track and creates the source, looping.
    void Start() override;
    void Update() override;
    // Starts the track, unless the scene is about to be replaced.
    void LateUpdate() override;

    // "true" mutes, "" and "false" unmute, anything else leaves the source as it is.
    static void ApplyMute(engine::AudioSource& source, const std::string& audioMute);

private:
    bool b_begun = false;
    std::string GetSoundCityName(const std::string& id);
    std::string GetSoundBattleName(const std::string& id);
    std::string GetSoundBattleRandom(int number);
    // Last element "sound" whose "id" matches gives its "name"; none keeps s_sound_name.
    std::string LookUp(const char* table, const std::string& id);
};
