/*
 * Start finds the panel and the stop button by path and gives the button a listener that calls
 * Pause. A missing panel is logged, and the stop button still freezes time and sound without it.
 */
#include "battle/ClickPause1.h"

REGISTER_COMPONENT(ClickPause1);

void ClickPause1::Awake() { currentScene = engine::SceneManager::ActiveSceneName(); }

void ClickPause1::Start() {
    engine::GameObject* panel = engine::GameObject::Find(kPausePanel);
    canvasPause = panel ? panel->GetComponent<engine::Canvas>() : nullptr;
    if (canvasPause) canvasPause->enabled = false;
    else engine::Log::Error("ClickPause1: no pause panel at \"" + std::string(kPausePanel) + "\"");
    engine::GameObject* btn = engine::GameObject::Find(kBtnStop);
    btnStop = btn ? btn->GetComponent<engine::Button>() : nullptr;
    if (btnStop) btnStop->onClick.AddListener([this] { Pause(); });
}

void ClickPause1::Pause() {
    if (canvasPause) canvasPause->enabled = true;
    // Scaled time stands still until another piece of code sets the scale back.
    engine::Time::timeScale = 0.0f;
    engine::AudioListener::pause = true;
}
