/*
 * Shows the stored mute flag and volume on the audio sub-panel and writes the player's changes
 * back to the persistent store. Awake fills the controls without raising their events, and StartUp
 * attaches the handlers afterwards, so loading never counts as a change. The toggle also reaches
 * the scene's music at once, while the slider only updates the text and the store.
 */
#include "settings/AudioSettings.h"

#include <cmath>

#include "audio/PlayAudio.h"
#include "core/StoreKeys.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "panels/PanelParts.h"

REGISTER_COMPONENT(AudioSettings);

using engine::GameObject;
using engine::PersistentStore;

namespace {
constexpr const char* kOwner = "AudioSettings";

// The scene's music, muted and unmuted at once by the toggle.
engine::AudioSource* Music() {
    GameObject* go = GameObject::Find("SystemManager");
    auto* music = go ? go->GetComponent<PlayAudio>() : nullptr;
    return music ? music->audio : nullptr;
}
}  // namespace

std::string AudioSettings::Percentage(float volume) {
    // nearbyint rounds halves to even in the default rounding mode.
    return std::to_string(static_cast<long>(std::nearbyint(static_cast<double>(volume) * 100.0))) + "%";
}

void AudioSettings::Awake() {
    tglMuteAudio = PanelParts::ToggleAt(kOwner, std::string(kPanel) + "tglMuteAudio");
    sldAudio = PanelParts::SliderAt(kOwner, std::string(kPanel) + "sldAudio");
    tAudioVolume = PanelParts::TextAt(kOwner, std::string(kPanel) + "tAudioVolume");

    s_audio_mute = PersistentStore::GetString(keys::kAudioMute);
    if (tglMuteAudio) tglMuteAudio->SetIsOnWithoutNotify(s_audio_mute == "true");

    fAudioVolume = PersistentStore::GetFloat(keys::kAudioVolume);
    // The test is exact: a stored 0.01 stays and reads "1%", while a slider left at 0 comes back
    // here as 0.5 and overwrites the store.
    if (fAudioVolume == 0.0f) {
        fAudioVolume = 0.5f;
        PersistentStore::SetFloat(keys::kAudioVolume, fAudioVolume);
    }
    ShowVolume(fAudioVolume);
}

void AudioSettings::Start() { StartUp(); }

void AudioSettings::StartUp() {
    if (tglMuteAudio) {
        // Dropping the handler of the last run first keeps one handler per control when StartUp
        // runs again.
        tglMuteAudio->onValueChanged.RemoveListener(toggleListener_);
        toggleListener_ = tglMuteAudio->onValueChanged.AddListener([this](bool on) { OnToggleAudio(on); });
        // Tests the value Awake read, not the store as it is now.
        if (s_audio_mute.empty()) PersistentStore::SetString(keys::kAudioMute, tglMuteAudio->isOn ? "true" : "false");
    }
    if (sldAudio) {
        sldAudio->onValueChanged.RemoveListener(sliderListener_);
        sliderListener_ = sldAudio->onValueChanged.AddListener([this](float v) { OnSlideAudio(v); });
    }
}

void AudioSettings::ShowVolume(float volume) {
    if (sldAudio) sldAudio->SetValueWithoutNotify(volume);
    if (tAudioVolume) tAudioVolume->SetText(Percentage(volume));
}

void AudioSettings::OnToggleAudio(bool isOn) {
    PersistentStore::SetString(keys::kAudioMute, isOn ? "true" : "false");
    // Looked up on each change; without a music source the choice is still stored.
    if (engine::AudioSource* music = Music()) music->mute = isOn;
}

void AudioSettings::OnSlideAudio(float value) {
    fAudioVolume = value;
    if (tAudioVolume) tAudioVolume->SetText(Percentage(fAudioVolume));
    PersistentStore::SetFloat(keys::kAudioVolume, fAudioVolume);
}
