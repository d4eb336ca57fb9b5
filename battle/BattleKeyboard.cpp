#include "battle/BattleKeyboard.h"

REGISTER_COMPONENT(BattleKeyboard);

namespace {
const char* kContinue = "CanvasPause/pPause/btnContinue";
}

void BattleKeyboard::Start() {
    bindings_ = {
        {{"Left", "A"}, "Panel/ScrollViewBottom/Viewport/Content/ImagePrefab1/btnLeft"},
        {{"Right", "D"}, "Panel/ScrollViewBottom/Viewport/Content/ImagePrefab2/btnRight"},
        {{"Space"}, "Panel/ScrollViewRight/Viewport/Content/ImagePrefab1/btnShoot"},
        {{"C"}, "Panel/ScrollViewLeft/Viewport/Content/ImagePrefab/btnCinema"},
        {{"Escape", "P"}, "Panel/ScrollViewUp/ContentCenter/p_back/btnStop"},
    };
    engine::Transform* panel = transform()->Find("CanvasPause");
    pausePanel_ = panel ? panel->gameObject->GetComponent<engine::Canvas>() : nullptr;
}

engine::Button* BattleKeyboard::Button(const std::string& path) const {
    engine::Transform* t = transform()->Find(path);
    return t ? t->gameObject->GetComponent<engine::Button>() : nullptr;
}

void BattleKeyboard::Update() {
    const bool paused = pausePanel_ && pausePanel_->IsDrawn();
    for (Binding& b : bindings_) {
        bool down = false, anyHeld = false;
        for (const std::string& k : b.keys) {
            down = down || engine::Input::GetKeyDown(k);
            anyHeld = anyHeld || engine::Input::GetKey(k);
        }
        const bool pauseKey = b.keys.front() == "Escape";
        if (down && !b.held) {
            // While the pause panel is up only its continue answers, to the pause keys.
            engine::Button* button = paused ? (pauseKey ? Button(kContinue) : nullptr) : Button(b.path);
            if (button && button->IsInteractable()) {
                b.held = true;
                button->onPointerDown.Invoke();
                button->onClick.Invoke();
            }
        } else if (b.held && !anyHeld) {
            b.held = false;
            if (engine::Button* button = Button(b.path)) button->onPointerUp.Invoke();
        }
    }
}
