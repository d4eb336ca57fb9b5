#pragma once
#include "engine/Engine.h"

// Developer tool: writes a rich test profile when it starts.
class AddMoney : public engine::Component {
public:
    void Start() override;
};
