#include "ocean/FillScreen.h"

glm::vec3 FillScreen::ScaleFor(float orthographicSize, int screenWidth, int screenHeight) {
    // A minimised window can report a zero height.
    const int q = (screenHeight > 0 && screenWidth > 0) ? screenWidth / screenHeight : 0;
    return {orthographicSize * 0.5f * static_cast<float>(q), 1.0f, orthographicSize * 0.5f};
}
