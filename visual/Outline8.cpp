/*
 * Runs eight shadow passes over one vertex list, one for each neighbour cell of a 3 by 3 grid.
 */
#include "visual/Outline8.h"

REGISTER_COMPONENT(Outline8);

void Outline8::ModifyVertices(std::vector<engine::UIVertex>& verts) {
    if (!IsActive()) return;
    const int n = static_cast<int>(verts.size());
    // Eight shifted copies plus the glyphs themselves.
    verts.reserve(verts.size() * 9);
    int start = 0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y) {
            if (x == 0 && y == 0) continue;
            start = ShadowPass(verts, start, n, effectDistance.x * x, effectDistance.y * y);
        }
}
