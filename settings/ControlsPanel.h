#pragma once
// The controls sub-panel of the settings, "CanvasControls": every battle
// action with its key and its pad button. Pressing one waits for the next
// key or pad button and binds it (core/Controls.h: an input another action
// had is handed over, a menu's input is refused); Defaults puts every binding
// back. Built by the settings panel beside its other sub-panels, with a
// Controls button (a plank with its icon) below them; drawn with the same
// frame, ribbon, plates and round close button as the other settings panels.
#include <array>
#include <string>

#include "core/Controls.h"
#include "core/LocalizedTable.h"
#include "core/PanelRefresh.h"
#include "engine/Engine.h"

class ControlsPanel : public engine::Component, public BackKeyHolder {
public:
    static constexpr const char* kName = "CanvasControls";

    // Builds the opener button and the sub-panel under the settings panel's inner panel.
    static ControlsPanel* Build(engine::Transform* settingsPanel, const std::string& buttonSprite);

    engine::Button* btnControls = nullptr;  // the opener, on the settings panel
    // The binding being changed: waiting for its input, or none.
    bool Waiting() const { return waiting_ >= 0; }
    // While it waits, and in the frame a back press gave the wait up, the back key is the wait's.
    bool HoldsBackKey() const override;

    void Start() override;
    void Update() override;
    void Open();
    void Close();
    void Defaults();
    // Shows every binding (after a change, and at a language's start).
    void Refresh();

private:
    struct Row {
        controls::Action action;
        engine::Text* label = nullptr;
        engine::Button* key = nullptr;
        engine::Button* pad = nullptr;
    };
    std::array<Row, 5> rows_{};
    engine::Text* title_ = nullptr;
    engine::Text* keysHeader_ = nullptr;
    engine::Text* padHeader_ = nullptr;
    engine::Text* defaults_ = nullptr;
    engine::Text* opener_ = nullptr;
    int waiting_ = -1;       // row * 2 + (pad ? 1 : 0)
    long waitFrom_ = 0;      // the frame the wait began: the press that began it is not the answer
    long backTakenAt_ = -1;  // the frame a back press gave the wait up
    LocalizedTable loc_;
    std::string Word(const char* key) const;
    void Wait(int slot);
};
