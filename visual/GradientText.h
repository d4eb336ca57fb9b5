#pragma once
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/MeshEffect.h"

// A two-colour gradient over a UI text or image: every vertex takes the colour
// at its height (or across its width), replacing the graphic's own colour.
// Vertical puts StartColor at the top, Horizontal at the right; Offset slides
// the blend towards EndColor.
//
// Scene settings: "gradientType" ("Vertical" | "Horizontal"), "offset",
// "startColor", "endColor" (colours in 0..1, kept as 8-bit channels).
class GradientText : public engine::MeshEffect {
public:
    enum Type { Vertical = 0, Horizontal = 1 };
    struct Color32 {
        uint8_t r = 255, g = 255, b = 255, a = 255;
        bool operator==(const Color32&) const = default;
    };

    int GradientType = Vertical;  // other values leave the mesh alone
    float Offset = 0.0f;
    Color32 StartColor{255, 255, 255, 255};
    Color32 EndColor{0, 0, 0, 255};

    // The 8-bit blend from EndColor (t <= 0) to StartColor (t >= 1).
    Color32 ColorAt(float t) const;

    void Deserialize(const engine::Settings& s) override;
    void ModifyMesh(std::vector<engine::UIVertex>& vertices) override;
};
