#pragma once
#include "engine/Engine.h"

// Escape on a keyboard, the back key on a phone, B on a pad: closes the topmost open panel
// the way its close button does; with no panel open it presses the city's
// back button (on the strategic map that button does nothing).
//
// Sits on the city menu overlay "CanvasUI".
class BackKey : public engine::Component {
public:
    static constexpr const char* kBackButton = "CanvasUI/ScrollViewUp/ContentCenter/p_back/btnBack";

    void Update() override;
    // What one press does; true when it closed a panel.
    bool Back();

private:
    engine::GameObject* TopmostPanel() const;
};
