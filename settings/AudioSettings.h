#pragma once
#include <string>

#include "engine/Engine.h"

namespace engine {
class Slider;
class Text;
class Toggle;
}  // namespace engine

// The audio sub-panel of the settings: the mute toggle and the volume slider
// with its percentage. A volume of exactly 0 is taken back to one half when
// the panel is created, so the game never stays silent by accident.
class AudioSettings : public engine::Component {
public:
    static constexpr const char* kPanel = "CanvasSystemSettings/Panel/Panel/CanvasAudio/Panel/";

    std::string s_audio_mute;  // "audioMute" as read at creation
    float fAudioVolume = 0.0f;
    engine::Toggle* tglMuteAudio = nullptr;
    engine::Slider* sldAudio = nullptr;
    engine::Text* tAudioVolume = nullptr;

    void Awake() override;
    void Start() override;
    // Attaches the handlers and stores the toggle's state when "audioMute" was
    // empty at creation; the settings reset runs it again.
    void StartUp();
    // Shows a volume on the slider and the text without storing it.
    void ShowVolume(float volume);

    void OnToggleAudio(bool isOn);
    void OnSlideAudio(float value);

    // 0.125 -> "12%": hundredths taken to the nearest integer, halves to even.
    static std::string Percentage(float volume);

private:
    int toggleListener_ = 0, sliderListener_ = 0;
};
