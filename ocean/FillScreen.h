#pragma once
// Scales a backdrop to the orthographic camera. The component shell (reading
// the main camera and the screen every frame) wraps this.
#include <glm/glm.hpp>

class FillScreen {
public:
    // (S * 0.5 * Q, 1, S * 0.5) for orthographic size S, with Q the
    // whole-number quotient of width by height (16:9 gives 1; portrait 0).
    static glm::vec3 ScaleFor(float orthographicSize, int screenWidth, int screenHeight);
};
