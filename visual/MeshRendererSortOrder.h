#pragma once
#include "engine/Engine.h"

// Draws the object's renderer behind sprites of order 0.
class MeshRendererSortOrder : public engine::Component {
public:
    void Start() override;
};
