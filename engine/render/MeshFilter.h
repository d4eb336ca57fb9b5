#pragma once
// Holds the mesh a MeshRenderer on the same object draws.
#include <memory>

#include "engine/scene/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;

    // mesh: a built-in shape ("Cube", "Quad", "Plane", "Sphere").
    void Deserialize(const Settings& s) override;
};

}  // namespace engine
