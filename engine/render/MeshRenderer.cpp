/*
 * Looks up the object's other components on each call to find the mesh to draw and its world box.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

REGISTER_COMPONENT(MeshRenderer);

std::shared_ptr<Mesh> MeshRenderer::mesh() const {
    auto* f = GetComponent<MeshFilter>();
    return f ? f->mesh : nullptr;
}

Bounds MeshRenderer::bounds() const {
    if (auto* t = GetComponent<TextMesh>()) return t->bounds();
    auto m = mesh();
    if (!m) {
        // Without a mesh the box is a single point at the object's position.
        Bounds b;
        b.center = transform()->position();
        return b;
    }
    return m->bounds().Transformed(transform()->localToWorldMatrix());
}

}  // namespace engine
