#pragma once
#include "engine/Engine.h"
#include "engine/ui/Button.h"

// The region picker's close button: hides the picker and gives the map back
// to dragging.
class CloseCanvasGlobalMap : public engine::Component {
public:
    engine::Button* btnClose = nullptr;
    engine::GameObject* CanvasGlobalMap = nullptr;

    void Start() override;
    void Close();
};
