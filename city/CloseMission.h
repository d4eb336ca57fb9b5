#pragma once
#include "engine/Engine.h"

// The mission panel's close button.
class CloseMission : public engine::Component {
public:
    void Start() override;
};
