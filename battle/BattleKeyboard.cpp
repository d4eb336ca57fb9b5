#include "battle/BattleKeyboard.h"

#include "core/ControlPrompt.h"
#include "core/Controls.h"

REGISTER_COMPONENT(BattleKeyboard);

namespace {
const char* kContinue = "CanvasPause/pPause/btnContinue";
const char* kPause = "Panel/ScrollViewUp/ContentCenter/p_back/btnStop";
}

void BattleKeyboard::Start() {
    using controls::Action;
    // Read at every battle's start: a rebinding in the settings holds from the next battle on.
    bindings_ = {
        {controls::Inputs(Action::TurnLeft), "Panel/ScrollViewBottom/Viewport/Content/ImagePrefab1/btnLeft"},
        {controls::Inputs(Action::TurnRight), "Panel/ScrollViewBottom/Viewport/Content/ImagePrefab2/btnRight"},
        {controls::Inputs(Action::Fire), "Panel/ScrollViewRight/Viewport/Content/ImagePrefab1/btnShoot"},
        {controls::Inputs(Action::BowView), "Panel/ScrollViewLeft/Viewport/Content/ImagePrefab/btnCinema"},
        {controls::Inputs(Action::Pause), kPause, true},
    };
    // The battle screen's buttons have these keys; the key focus is for the panels over it.
    if (auto* hud = gameObject->GetComponent<engine::Canvas>()) hud->keyFocus = false;
    engine::Transform* panel = transform()->Find("CanvasPause");
    pausePanel_ = panel ? panel->gameObject->GetComponent<engine::Canvas>() : nullptr;
    if (panel) ControlPrompt::Attach(panel->Find("pPause"), ControlPrompt::Kind::Panel, /*inside=*/false);
}

engine::Button* BattleKeyboard::Button(const std::string& path) const {
    engine::Transform* t = transform()->Find(path);
    return t ? t->gameObject->GetComponent<engine::Button>() : nullptr;
}

void BattleKeyboard::Release(Binding& b) {
    if (b.pressed) b.pressed->onPointerUp.Invoke();
    b.pressed = nullptr;
}

void BattleKeyboard::Press(Binding& b) {
    // Asked at every press: a pause key pressed just before may have opened or closed the panel.
    const bool paused = pausePanel_ && pausePanel_->IsDrawn();
    // While the pause panel is up only its continue answers, to the pause keys.
    engine::Button* button = paused ? (b.toggles ? Button(kContinue) : nullptr) : Button(b.path);
    // A hidden button (the controls under the result panel) has no key either.
    if (!button || !button->IsInteractable() || !button->gameObject->activeInHierarchy()) return;
    Release(b);  // a pause key pressed while the other is still down lets go of the first one's button
    b.pressed = button;
    button->onPointerDown.Invoke();
    button->onClick.Invoke();
}

void BattleKeyboard::Update() {
    // A pad pulled out mid-fight pauses it, as a phone call would: the player's hands are off.
    if (engine::Input::PadRemoved() && !(pausePanel_ && pausePanel_->IsDrawn()))
        if (engine::Button* pause = Button(kPause);
            pause && pause->IsInteractable() && pause->gameObject->activeInHierarchy()) {
            pause->onPointerDown.Invoke();
            pause->onClick.Invoke();
            pause->onPointerUp.Invoke();
        }
    for (Binding& b : bindings_) {
        for (const std::string& k : b.keys) {
            if (!engine::Input::GetKeyDown(k)) continue;
            const bool first = b.held.empty();
            b.held.insert(k);
            if (first || b.toggles) Press(b);
        }
        for (auto it = b.held.begin(); it != b.held.end();)
            it = engine::Input::GetKey(*it) ? std::next(it) : b.held.erase(it);
        if (b.held.empty()) Release(b);
    }
}
