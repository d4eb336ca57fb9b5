#include "visual/FPSDisplay.h"

#include <cstdio>

REGISTER_COMPONENT(FPSDisplay);

void FPSDisplay::Update() {
    // Real frame time: a paused game (time scale 0) still shows how fast it draws.
    deltaTime += (engine::Time::unscaledDeltaTime - deltaTime) * 0.1f;
}

std::string FPSDisplay::Caption() const {
    char buf[64];
    float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, fps);
    return buf;
}

void FPSDisplay::OnGUI() {
    const int w = engine::Screen::width, h = engine::Screen::height;
    engine::GUIStyle style;
    style.fontSize = 25;
    style.textColor = engine::Color::White();
    style.alignment = engine::TextAnchor::UpperLeft;
    style.wordWrap = false;
    style.clip = false;  // the rect is 2 % of the screen high, less than the 25-pixel text on small screens
    const engine::Rect rect{20, 50, static_cast<float>(w), static_cast<float>(h * 2 / 100)};
    // A dark copy a pixel down and right keeps the white figures readable over the light map.
    engine::GUIStyle shade = style;
    shade.textColor = {0, 0, 0, 0.75f};
    engine::GUI::Label({rect.x + 1, rect.y + 1, rect.width, rect.height}, Caption(), shade);
    engine::GUI::Label(rect, Caption(), style);
}
