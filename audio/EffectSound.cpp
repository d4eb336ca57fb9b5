/*
 * Plays a sound effect by its name: SoundFor finds the sound through two tables, and Play loads
 * the clip and plays it on one shared source. g_heard holds the names played in the current frame,
 * so repeated calls within it sound once. A static initializer also ties button presses to the
 * "Click" effect.
 */
#include "audio/EffectSound.h"

#include <vector>

#include "audio/PlayAudio.h"
#include "audio/PlayAudioEffect.h"
#include "core/StoreKeys.h"
#include "engine/Engine.h"

namespace {

constexpr const char* kSourceObject = "EffectSounds";

// Names already heard in the current frame.
long g_frame = -1;
std::vector<std::string> g_heard;

// Every press of a button of the interface clicks.
const bool g_clickHooked = [] {
    engine::Button::onAnyPress = [](engine::Button&) { EffectSound::Play("Click"); };
    return true;
}();

}  // namespace

std::string EffectSound::SoundFor(const std::string& effect) {
    try {
        // The first table turns the effect's name into an id, the second the id into a sound. A
        // gap in either gives an empty result, and Play then returns false.
        const std::string id =
            engine::ElementScan::LastMatch(PlayAudioEffect::kEffectsTable, "effect", "name", effect, "sound").value_or("");
        if (id.empty()) return "";
        return engine::ElementScan::LastMatch(PlayAudioEffect::kSoundTable, "sound", "id", id, "sound").value_or("");
    } catch (const engine::DataError& e) {
        engine::Log::Warning(std::string("EffectSound: ") + e.what());
        return "";
    }
}

bool EffectSound::Play(const std::string& effect) {
    if (g_frame != engine::Time::frameCount) {
        g_frame = engine::Time::frameCount;
        g_heard.clear();
    }
    for (const std::string& n : g_heard)
        if (n == effect) return false;
    if (engine::SceneManager::ActiveSceneName().empty()) return false;
    const std::string sound = SoundFor(effect);
    if (sound.empty()) return false;
    auto clip = engine::AudioClip::Load("sound/Effects/" + sound);
    if (!clip) return false;
    // Noted only once the clip is loaded, so an effect that failed may be tried again in the same
    // frame.
    g_heard.push_back(effect);
    engine::GameObject* holder = engine::GameObject::Find(kSourceObject);
    if (!holder) holder = engine::CreateGameObject(kSourceObject);
    auto* source = holder->GetComponent<engine::AudioSource>();
    if (!source) {
        source = holder->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
    }
    // Mute and volume are read from the store at each play, so a changed setting holds from the
    // next sound on.
    PlayAudio::ApplyMute(*source, engine::PersistentStore::GetString(keys::kAudioMute));
    source->volume = engine::PersistentStore::GetFloat(keys::kAudioVolume);
    source->PlayOneShot(clip);
    return true;
}
