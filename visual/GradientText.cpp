/*
 * Recolours a mesh by vertex position. Deserialize turns the scene's float colours into bytes;
 * ModifyMesh then measures the extent of the vertices along one axis, maps each vertex to a blend
 * factor and asks ColorAt for its colour.
 */
#include "visual/GradientText.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(GradientText);

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

GradientText::Color32 ToColor32(const engine::Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// The difference is computed as int, so a falling channel works too. The result is truncated, not
// rounded: 0 to 255 at t 0.5 gives 127.
uint8_t LerpByte(uint8_t a, uint8_t b, float t) { return static_cast<uint8_t>(a + (b - a) * t); }
}  // namespace

GradientText::Color32 GradientText::ColorAt(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    return {LerpByte(EndColor.r, StartColor.r, t), LerpByte(EndColor.g, StartColor.g, t),
            LerpByte(EndColor.b, StartColor.b, t), LerpByte(EndColor.a, StartColor.a, t)};
}

void GradientText::Deserialize(const engine::Settings& s) {
    // A missing type keeps the current one silently; an unknown one also keeps it, but logs a
    // warning.
    std::string type = s.String("gradientType", "");
    if (type == "Vertical") GradientType = Vertical;
    else if (type == "Horizontal") GradientType = Horizontal;
    else if (!type.empty()) engine::Log::Warning("GradientText on \"" + gameObject->name + "\": unknown type \"" + type + "\"");
    s.Read("offset", Offset);
    if (s.Has("startColor")) StartColor = ToColor32(s.Color("startColor"));
    if (s.Has("endColor")) EndColor = ToColor32(s.Color("endColor"));
}

void GradientText::ModifyMesh(std::vector<engine::UIVertex>& vertices) {
    if (!IsActive() || vertices.empty()) return;
    if (GradientType != Vertical && GradientType != Horizontal) return;
    auto coordinate = [this](const engine::UIVertex& v) { return GradientType == Vertical ? v.position.y : v.position.x; };
    float lowest = coordinate(vertices[0]), highest = lowest;
    for (const auto& v : vertices) {
        lowest = std::min(lowest, coordinate(v));
        highest = std::max(highest, coordinate(v));
    }
    // A flat text (one line of dots, an empty rect) takes StartColor throughout.
    const float span = highest - lowest;
    for (auto& v : vertices) {
        // A vertex halfway up with Offset 0.25 gets t = 0.25, so white over black gives 63 per
        // colour channel. ColorAt clamps whatever the offset pushes outside 0 to 1.
        float t = (span > 0 ? (coordinate(v) - lowest) / span : 1.0f) - Offset;
        Color32 c = ColorAt(t);
        v.color = engine::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    }
}
