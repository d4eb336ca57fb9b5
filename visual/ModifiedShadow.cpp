#include "visual/ModifiedShadow.h"

REGISTER_COMPONENT(ModifiedShadow);

void ModifiedShadow::ModifyMesh(std::vector<engine::UIVertex>& vertices) {
    if (!IsActive()) return;
    // Texts rebuild often while they change; one list per thread saves the allocations.
    thread_local std::vector<engine::UIVertex> pool;
    pool.assign(vertices.begin(), vertices.end());
    ModifyVertices(pool);
    vertices.swap(pool);
    pool.clear();
}

int ModifiedShadow::ShadowPass(std::vector<engine::UIVertex>& verts, int start, int n, float x, float y) {
    ApplyShadow(verts, effectColor, start, start + n, x, y);
    return start + n;
}
