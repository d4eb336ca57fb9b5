#pragma once
// A line of prompts under a panel, in the player's language, for what the
// player holds: the pad's buttons when a pad was used last, the keys when
// keys or the mouse were, nothing on a touch screen. It follows a change of
// hands at once, and a rebinding from the next battle on.
//   Panel: how the panel itself is worked ("A Select · B Back").
//   Controls: the battle's controls as they are bound ("Turn LT / RT · Fire A · ...").
#include <string>

#include "core/LocalizedTable.h"
#include "engine/Engine.h"

class ControlPrompt : public engine::Component {
public:
    enum class Kind { Panel, Controls };
    Kind kind = Kind::Panel;
    engine::Text* text = nullptr;

    // A prompt line under `panel`: below its bottom edge, or along the inside of
    // its bottom edge when `inside` (a panel as large as the screen).
    static ControlPrompt* Attach(engine::Transform* panel, Kind kind, bool inside);
    // The line for a device, in the language table read at start ("" for touch).
    std::string LineFor(engine::Input::Device device);

    void Start() override;
    void Update() override;

private:
    LocalizedTable loc_;
    engine::Input::Device shown_ = engine::Input::Device::Touch;
    bool drawn_ = false;
};
