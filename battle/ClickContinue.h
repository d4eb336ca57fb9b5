#pragma once
// The pause panel's buttons, with their pictures in the player's language:
// continue the battle, restart it from the same choice, or leave for the city.
#include <string>

#include "engine/Engine.h"

class ClickContinue : public engine::Component {
public:
    static constexpr const char* kPanel = "CanvasUISceneBattle/CanvasPause";

    engine::Canvas* canvasPause = nullptr;
    engine::Button* btnContinue = nullptr;
    engine::Button* btnRestart = nullptr;
    engine::Button* btnExit = nullptr;
    engine::Image* sprContinue = nullptr;
    engine::Image* sprRestart = nullptr;
    engine::Image* sprExit = nullptr;
    std::string s_langfile;
    std::string s_folder;
    std::string currentScene;

    void Awake() override;
    void Start() override;

    void Continue();
    void Restart();
    void Exit();

private:
    void Resume();
    engine::Button* Wire(const char* name, engine::Image*& image, void (ClickContinue::*handler)());
};
