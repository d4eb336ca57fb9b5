#pragma once
// Draws the mesh of the object's MeshFilter with its material, or the glyphs
// of its TextMesh (then the material tints the text). Without a material the
// mesh is drawn with a plain white "Lit" material.
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    // The mesh drawn: the MeshFilter's; nullptr when there is none.
    std::shared_ptr<Mesh> mesh() const;
    Bounds bounds() const override;
};

}  // namespace engine
