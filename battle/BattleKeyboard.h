#pragma once
// Keys and pad buttons for the battle screen. A key presses the same button a
// touch would, so every rule of the buttons holds: Left / A and Right / D (held
// to turn, pressed to side-step), Space fires, C toggles the cinema camera,
// Escape or P pauses, and continues while the pause panel is shown; on a pad
// the d-pad, the left stick or the triggers turn, A fires, Y switches the
// view, Start or B pause (core/Controls.h has the bindings, which the player
// may change). Every press of a pause key toggles, even while another pause
// key is still down. A pad pulled out pauses the battle.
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
