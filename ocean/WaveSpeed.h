#pragma once
// Wave scrolling speeds a material gets when its WaveSpeed component starts.
#include <glm/glm.hpp>

class WaveSpeed {
public:
    static constexpr const char* kPropertyName = "_WaveSpeed";
    static glm::vec4 Speeds() { return {0.1f, -0.1f, 0.1f, 0.1f}; }
};
