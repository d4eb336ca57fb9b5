#include "ocean/FillScreen.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"

REGISTER_COMPONENT(FillScreen);

glm::vec3 FillScreen::ScaleFor(float orthographicSize, int screenWidth, int screenHeight) {
    // A minimised window can report a zero height.
    const int q = (screenHeight > 0 && screenWidth > 0) ? screenWidth / screenHeight : 0;
    return {orthographicSize * 0.5f * static_cast<float>(q), 1.0f, orthographicSize * 0.5f};
}

void FillScreen::Update() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        // Once, not every frame: a scene without a main camera keeps running.
        if (!m_warned) engine::Log::Warning("FillScreen on \"" + gameObject->name + "\": no main camera");
        m_warned = true;
        return;
    }
    transform()->localScale = ScaleFor(cam->orthographicSize, engine::Screen::width, engine::Screen::height);
    transform()->Touch();
}
