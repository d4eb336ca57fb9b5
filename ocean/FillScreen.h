#pragma once
// Scales a backdrop to the main orthographic camera every frame.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class FillScreen : public engine::Component {
public:
    void Update() override;

    // (S * 0.5 * Q, 1, S * 0.5) for orthographic size S, with Q the
    // whole-number quotient of width by height (16:9 gives 1; portrait 0).
    static glm::vec3 ScaleFor(float orthographicSize, int screenWidth, int screenHeight);

private:
    bool m_warned = false;
};
