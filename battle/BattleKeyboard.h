#pragma once
// Desktop keys for the battle screen. A key presses the same button a touch
// would, so every rule of the buttons holds: Left / A and Right / D (held to
// turn, pressed to side-step), Space fires, C toggles the cinema camera,
// Escape or P pauses, and continues while the pause panel is shown. Every
// press of a pause key toggles, even while another pause key is still down.
#include <set>
#include <string>
#include <vector>

#include "engine/Engine.h"

class BattleKeyboard : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    struct Binding {
        std::vector<std::string> keys;
        std::string path;  // the button under "CanvasUISceneBattle/"
        bool toggles = false;               // each press acts, not only the first of the binding's keys
        std::set<std::string> held;         // the binding's keys that are down
        engine::Button* pressed = nullptr;  // the button a key pressed and has not released yet
    };
    std::vector<Binding> bindings_;
    engine::Canvas* pausePanel_ = nullptr;
    engine::Button* Button(const std::string& path) const;
    void Press(Binding& b);
    static void Release(Binding& b);
};
