#pragma once
#include "engine/Engine.h"

// The mission-result panel's close button: back to the city without the gold.
class CloseMissionResult : public engine::Component {
public:
    void Start() override;
    void Close();
};
