#pragma once
// Development scene helper: a patch of water whose mesh is rewritten every
// frame and drawn by a shader of its own, registered from GLSL sources. The
// shader mixes the water colour with a sky colour by a Fresnel term looked
// up in a single-channel texture, like the battle sea does.
//
// Scene settings: "size" (world units), "cells", "amplitude", "waveLength", "speed",
// "waterColor", "skyColor".
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class GalleryWave : public Component {
public:
    float size = 6.0f;
    int cells = 48;
    float amplitude = 0.12f;
    float waveLength = 1.6f;
    float speed = 1.2f;
    Color waterColor{0.05f, 0.25f, 0.40f, 1};
    Color skyColor{0.70f, 0.80f, 0.90f, 1};

    void Awake() override;
    void Update() override;
    void Deserialize(const Settings& s) override;

private:
    std::shared_ptr<Mesh> mesh_;
    std::vector<Vector3> rest_, moved_;
    float time_ = 0;
};

}  // namespace engine
