/*
 * On start it replaces the loaded color and passes it to the renderer's material, if any.
 */
#include "visual/Transparent.h"

REGISTER_COMPONENT(Transparent);

void Transparent::Deserialize(const engine::Settings& s) { s.Read("color", color); }

void Transparent::Start() {
    color = engine::Color(0.9f, 0.1f, 0.1f, 0.1f);
    if (auto* r = GetComponent<engine::Renderer>()) r->material()->SetColor(color);
}
