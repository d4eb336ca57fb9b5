#include "city/BackKey.h"

#include "core/PanelRefresh.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(BackKey);

namespace {
// The first button named "btnClose" below the panel, in hierarchy order.
engine::Button* CloseButton(engine::Transform* t) {
    for (engine::Transform* child : t->children()) {
        if (child->gameObject->name == "btnClose")
            if (auto* b = child->gameObject->GetComponent<engine::Button>()) return b;
        if (auto* b = CloseButton(child)) return b;
    }
    return nullptr;
}
}  // namespace

void BackKey::Update() {
    if (engine::Input::GetKeyDown("Escape") || engine::Input::GetKeyDown("AC Back") ||
        engine::Input::GetKeyDown("Pad B"))
        Back();
}

engine::GameObject* BackKey::TopmostPanel() const {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt || !rt->HasScene()) return nullptr;
    // Drawn last is on top: the highest order, and among equals the last in the
    // scene (a canvas inside a panel comes after the panel).
    engine::GameObject* top = nullptr;
    int topOrder = 0;
    for (engine::GameObject* go : rt->scene().AllObjectsInHierarchyOrder()) {
        if (!PanelSwitch::IsShownPanel(go)) continue;
        auto* canvas = go->GetComponent<engine::Canvas>();
        if (top && canvas->renderOrder() < topOrder) continue;
        top = go;
        topOrder = canvas->renderOrder();
    }
    return top;
}

bool BackKey::Back() {
    if (engine::GameObject* panel = TopmostPanel()) {
        // A tutorial step waits for its own button: the key leaves it be.
        auto* root = panel->GetComponent<engine::Canvas>()->rootCanvas();
        if (root && root->gameObject->name == PanelSwitch::kTutorial) return true;
        for (auto& c : panel->components())
            if (auto* holder = dynamic_cast<BackKeyHolder*>(c.get()); holder && c->enabled && holder->HoldsBackKey())
                return true;
        engine::Button* close = CloseButton(panel->transform);
        if (close && close->interactable) {
            close->Press();
        } else {
            PanelSwitch::Show(panel, false);
            PanelSwitch::SetMapDragging(true);
        }
        return true;
    }
    engine::GameObject* go = engine::GameObject::Find(kBackButton);
    auto* back = go ? go->GetComponent<engine::Button>() : nullptr;
    if (back && back->interactable) back->Press();
    return false;
}
