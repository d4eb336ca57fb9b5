#pragma once
#include "engine/Engine.h"

// The close button of the money panel "CanvasMoney".
class CloseMoney : public engine::Component {
public:
    engine::GameObject* CanvasMoney = nullptr;
    void Start() override;
    void Close();
};
