#pragma once
// An on/off switch: a click flips isOn; the checkmark graphic is shown while on.
// onValueChanged(isOn) runs on every change (by click or by SetIsOn); a direct
// write to `isOn` is noticed (and notified) at the toggle's next LateUpdate.
//
// Scene settings: Selectable's, "isOn" bool (default true), "graphic" child path of the
// checkmark (default "Background/Checkmark" when present).
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Graphic;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool isOn = true;
    Graphic* graphic = nullptr;  // the checkmark
    UIEvent<bool> onValueChanged;

    void Awake() override;
    void LateUpdate() override;
    void Deserialize(const Settings& s) override;
    void SetIsOn(bool value);                 // notifies when it changes
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(PointerEventData& e) override;
    bool OnScriptedClick(std::string& refusal) override;

private:
    void UpdateGraphic();
    void Sync();
    std::string graphicPath_;
    bool shownIsOn_ = true;
};

}  // namespace engine
