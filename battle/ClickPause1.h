#pragma once
// The battle screen's pause button: shows the pause panel, stops game time and
// pauses all audio. The panel is hidden when the battle starts.
#include <string>

#include "engine/Engine.h"

class ClickPause1 : public engine::Component {
public:
    static constexpr const char* kPausePanel = "CanvasUISceneBattle/CanvasPause";
    static constexpr const char* kBtnStop = "CanvasUISceneBattle/Panel/ScrollViewUp/ContentCenter/p_back/btnStop";

    engine::Canvas* canvasPause = nullptr;
    engine::Button* btnStop = nullptr;
    std::string currentScene;

    void Awake() override;
    void Start() override;
    void Pause();
};
