#pragma once
#include "engine/Engine.h"

// The goods panel's close button.
class CloseCanvasGoods : public engine::Component {
public:
    void Start() override;
};
