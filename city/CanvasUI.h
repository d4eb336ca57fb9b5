#pragma once
#include <string>

#include "core/Names.h"
#include "engine/Engine.h"

namespace engine {
class Button;
}

// The city menu overlay "CanvasUI" of the strategic map and the city scene:
// wires the side-strip buttons to their panels and hides the panels at start.
class CanvasUI : public engine::Component {
public:
    engine::GameObject* goCanvasUI = nullptr;
    engine::GameObject* CanvasPlayerData = nullptr;
    engine::GameObject* CanvasShipyard = nullptr;
    engine::GameObject* CanvasGoods = nullptr;
    engine::GameObject* CanvasMission = nullptr;
    engine::GameObject* CanvasSystemSettings = nullptr;
    engine::GameObject* CanvasTutorial1 = nullptr;
    engine::GameObject* CanvasBegin = nullptr;
    engine::GameObject* CanvasGlobalMap = nullptr;
    engine::GameObject* CanvasMoney = nullptr;

    engine::Button* btnPlayerData = nullptr;
    engine::Button* btnShipyard = nullptr;
    engine::Button* btnGoods = nullptr;
    engine::Button* btnGlobalMap = nullptr;
    engine::Button* btnMission = nullptr;
    engine::Button* btnSystemSettings = nullptr;
    engine::Button* btnMoney = nullptr;
    engine::Button* btnTutorial = nullptr;
    engine::Button* btnBack = nullptr;

    std::string currentScene;

    void Awake() override;
    void Start() override;

private:
    enum class Where { Both, MapOnly, CityOnly };
    bool Applies(Where where) const;
    // Finds a panel and hides it; nullptr (logged) when missing.
    engine::GameObject* HidePanel(const std::string& name);
    // Finds a button; a row that does not apply here leaves it unwired and greyed out.
    engine::Button* FindButton(const std::string& path, bool wire);
    void WireShow(engine::Button* button, engine::GameObject* panel);
    void OpenTutorial();
    void BackToMap();
};
