#include "audio/PlayAudio.h"

#include "core/Names.h"
#include "core/StoreKeys.h"

REGISTER_COMPONENT(PlayAudio);

using engine::Log;
using engine::PersistentStore;

void PlayAudio::Awake() { currScene = engine::SceneManager::ActiveSceneName(); }

void PlayAudio::Start() {
    s_audio_mute = PersistentStore::GetString(keys::kAudioMute);
    if (currScene == scenes::kMap) {
        filepath = "sound/Map/EgyptNile";
    } else if (currScene == scenes::kCity) {
        s_sound = PersistentStore::GetString(keys::kSoundCity);
        filepath = "sound/City/" + GetSoundCityName(s_sound);
    } else if (currScene == scenes::kLane) {
        s_sound = PersistentStore::GetString(keys::kSoundBattle);
        filepath = "sound/Battle/" + GetSoundBattleName(s_sound);
    } else if (currScene == scenes::kArena) {
        s_sound = PersistentStore::GetString(keys::kSoundArena);
        filepath = "sound/Battle/" + GetSoundBattleName(s_sound);
    } else if (currScene == scenes::kCorsair) {
        i_sound = engine::Random::Range(0, 5);
        s_sound = std::to_string(i_sound);
        filepath = "sound/Battle/" + GetSoundBattleRandom(i_sound);
    } else {
        Log::Warning("PlayAudio: no music for scene \"" + currScene + "\"");
    }

    audio = gameObject->AddComponent<engine::AudioSource>();
    audio->playOnAwake = false;
    // A folder alone means the table had no track for the id: stay silent.
    if (!filepath.empty() && filepath.back() != '/')
        audio->clip = engine::AudioClip::Load(filepath);
    else if (!filepath.empty())
        Log::Warning("PlayAudio: no track for music id \"" + s_sound + "\" in " + currScene);
    ApplyMute(*audio, s_audio_mute);
    audio->volume = PersistentStore::GetFloat(keys::kAudioVolume);
    audio->loop = true;
    // Reloading the scene (closing the settings, picking a language) keeps the
    // same track going instead of starting it over.
    audio->carryAcrossLoads = true;
}

void PlayAudio::Update() {
    // The source is null until Start has created it.
    if (audio) audio->volume = PersistentStore::GetFloat(keys::kAudioVolume);
}

void PlayAudio::LateUpdate() {
    if (b_begun || !audio) return;
    b_begun = true;
    // A scene replaced at the end of this frame never sounds: its track would stop
    // a moment after it began, and start again in the scene that follows.
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt && !rt->pendingLoad().empty()) return;
    audio->Play();
}

void PlayAudio::ApplyMute(engine::AudioSource& source, const std::string& audioMute) {
    if (audioMute == "true")
        source.mute = true;
    else if (audioMute.empty() || audioMute == "false")
        source.mute = false;
}

// Reads the table to its end without stopping at a match, so of two elements with the same id the
// later one wins. Start looks up once at most, so with no match the result is the initial empty
// name.
std::string PlayAudio::LookUp(const char* table, const std::string& id) {
    engine::ElementScan reader(table);
    while (reader.Next()) {
        if (reader.IsEnd() || reader.Name() != "sound") continue;
        auto eid = reader.Attr("id");
        if (!eid) continue;
        s_id = *eid;
        // A matching element without a name gives an empty string, which ends in silence like an
        // unknown id.
        if (s_id == id) s_sound_name = reader.Attr("name").value_or("");
    }
    return s_sound_name;
}

std::string PlayAudio::GetSoundCityName(const std::string& id) { return LookUp(kCityTable, id); }
std::string PlayAudio::GetSoundBattleName(const std::string& id) { return LookUp(kBattleTable, id); }
// Ids are compared as text: 3 matches "3" but not "03".
std::string PlayAudio::GetSoundBattleRandom(int number) { return LookUp(kBattleTable, std::to_string(number)); }
