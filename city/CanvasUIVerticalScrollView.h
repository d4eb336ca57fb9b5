#pragma once
#include "engine/Engine.h"

// Puts the vertical scroll view on its own object at the top when it starts.
class CanvasUIVerticalScrollView : public engine::Component {
public:
    void Start() override;
};
