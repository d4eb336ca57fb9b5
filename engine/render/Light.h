#pragma once
// A directional light: it shines along its transform's forward (+z). The
// renderer lights "Lit" materials with the first enabled light of the scene
// plus its ambient colour; without a light, lit things show their own colour.
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Light : public Component {
public:
    Color color = Color::White();
    float intensity = 1.0f;
    Color ambient{0.35f, 0.37f, 0.42f, 1.0f};

    // The first enabled light on an active object of the active scene.
    static Light* Main();

    // color, intensity, ambient.
    void Deserialize(const Settings& s) override;
};

}  // namespace engine
