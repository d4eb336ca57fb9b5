/*
 * Builds a filled outline by stacking shadow passes over one vertex list. The setters and
 * Deserialize keep both counts at 1 or more, and ModifyVertices turns them into grid offsets for
 * ShadowPass.
 */
#include "visual/BoxOutline.h"

#include <algorithm>

REGISTER_COMPONENT(BoxOutline);

void BoxOutline::SetHalfSampleCountX(int value) {
    m_halfSampleCountX = std::clamp(value, 1, maxHalfSampleCount);
    OnEnableChanged();
}

void BoxOutline::SetHalfSampleCountY(int value) {
    m_halfSampleCountY = std::clamp(value, 1, maxHalfSampleCount);
    OnEnableChanged();
}

void BoxOutline::Deserialize(const engine::Settings& s) {
    ModifiedShadow::Deserialize(s);
    m_halfSampleCountX = std::clamp(s.Int("halfSampleCountX", m_halfSampleCountX), 1, maxHalfSampleCount);
    m_halfSampleCountY = std::clamp(s.Int("halfSampleCountY", m_halfSampleCountY), 1, maxHalfSampleCount);
}

void BoxOutline::ModifyVertices(std::vector<engine::UIVertex>& verts) {
    if (!IsActive()) return;
    const int n = static_cast<int>(verts.size());
    const int hx = m_halfSampleCountX, hy = m_halfSampleCountY;
    // Room for every shifted copy plus the glyphs themselves: 9 times the input when both counts
    // are 1.
    verts.reserve(verts.size() * (2 * hx + 1) * (2 * hy + 1));
    // With effectDistance.x 4 and hx 2, dx is 2 and the columns sit at -4, -2, 0, 2 and 4.
    const float dx = effectDistance.x / hx, dy = effectDistance.y / hy;
    int start = 0;
    for (int x = -hx; x <= hx; ++x)
        for (int y = -hy; y <= hy; ++y) {
            if (x == 0 && y == 0) continue;
            start = ShadowPass(verts, start, n, dx * x, dy * y);
        }
}
