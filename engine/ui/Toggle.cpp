/*
 * Flips a flag, switches the checkmark graphic to match and notifies listeners. shownIsOn_ holds
 * the state last applied to the graphic; Sync compares it with isOn to find direct writes.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"
#include "engine/ui/Graphic.h"

namespace engine {

REGISTER_COMPONENT(Toggle);

void Toggle::Deserialize(const Settings& s) {
    Selectable::Deserialize(s);
    s.Read("isOn", isOn);
    s.Read("graphic", graphicPath_);
}

void Toggle::Awake() {
    if (!targetGraphic) {
        // The usual toggle: "Background" is the tinted box, its "Checkmark" the graphic.
        if (Transform* bg = gameObject->transform->Find("Background"))
            targetGraphic = bg->gameObject->GetComponent<Graphic>();
    }
    // The base searches only while targetGraphic is null, so this follows the Background lookup.
    Selectable::Awake();
    if (!graphic) {
        std::string path = graphicPath_.empty() ? "Background/Checkmark" : graphicPath_;
        if (Transform* t = gameObject->transform->Find(path)) graphic = t->gameObject->GetComponent<Graphic>();
        else if (!graphicPath_.empty())
            Log::Warning("Toggle on \"" + gameObject->Path() + "\": no checkmark \"" + graphicPath_ + "\"");
    }
    // Records the loaded state as shown, so the first LateUpdate does not report it as a change.
    UpdateGraphic();
}

void Toggle::UpdateGraphic() {
    if (graphic) graphic->enabled = isOn;
    shownIsOn_ = isOn;
}

void Toggle::Sync() {
    if (isOn == shownIsOn_) return;
    // Comes before Invoke, so a listener that calls SetIsOn finds nothing left to sync.
    UpdateGraphic();
    onValueChanged.Invoke(isOn);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    Sync();
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    UpdateGraphic();
}

void Toggle::SetIsOn(bool value) {
    // Reports a pending direct write first: with false shown and isOn written true, SetIsOn(false)
    // notifies true, then false.
    Sync();
    if (value == isOn) return;
    isOn = value;
    UpdateGraphic();
    onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

bool Toggle::OnScriptedClick(std::string& refusal) {
    refusal = ScriptedClickRefusal();
    if (!refusal.empty()) return false;
    detail::ListenerScope scope("Toggle click on \"" + gameObject->Path() + "\"");
    SetIsOn(!isOn);
    return true;
}

}  // namespace engine
