#pragma once
// Gives its renderer's own material the wave scrolling speeds when it starts.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class WaveSpeed : public engine::Component {
public:
    static constexpr const char* kPropertyName = "_WaveSpeed";
    static glm::vec4 Speeds() { return {0.1f, -0.1f, 0.1f, 0.1f}; }

    void Start() override;
};
