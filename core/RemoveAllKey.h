#pragma once
#include "engine/Engine.h"

// Developer tool: empties the store when it starts.
class RemoveAllKey : public engine::Component {
public:
    void Start() override;
};
