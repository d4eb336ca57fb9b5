/*
 * Builds a round outline from rings of shadow passes over one vertex list. The setters and
 * Deserialize hold the three counts at their minimums, which ModifyVertices relies on when it
 * divides by the ring and sample counts.
 */
#include "visual/CircleOutline.h"

#include <algorithm>
#include <cmath>

REGISTER_COMPONENT(CircleOutline);

void CircleOutline::SetCircleCount(int value) {
    m_circleCount = std::max(1, value);
    OnEnableChanged();
}

void CircleOutline::SetFirstSample(int value) {
    m_firstSample = std::max(2, value);
    OnEnableChanged();
}

void CircleOutline::SetSampleIncrement(int value) {
    m_sampleIncrement = std::max(1, value);
    OnEnableChanged();
}

void CircleOutline::Deserialize(const engine::Settings& s) {
    ModifiedShadow::Deserialize(s);
    m_circleCount = std::max(1, s.Int("circleCount", m_circleCount));
    m_firstSample = std::max(2, s.Int("firstSample", m_firstSample));
    m_sampleIncrement = std::max(1, s.Int("sampleIncrement", m_sampleIncrement));
}

void CircleOutline::ModifyVertices(std::vector<engine::UIVertex>& verts) {
    if (!IsActive()) return;
    const int n = static_cast<int>(verts.size());
    const int cc = m_circleCount, fs = m_firstSample, si = m_sampleIncrement;
    // The sum of all ring samples, plus one for the glyphs. With the defaults it is (2 * 1 + 8) *
    // 2 / 2 = 10, which is the 4 + 6 samples of the two rings.
    verts.reserve(verts.size() * ((si * (cc - 1) + 2 * fs) * cc / 2 + 1));
    const float dx = effectDistance.x / cc, dy = effectDistance.y / cc;
    int samples = fs;
    int start = 0;
    for (int k = 1; k <= cc; ++k) {
        const float rx = dx * k, ry = dy * k;
        const float step = 2.0f * engine::Mathf::PI / samples;
        // Ring 1 with 4 samples starts at 45 degrees and steps by 90; ring 2 with 6 starts at 0
        // and steps by 60.
        float angle = (k % 2 == 1) ? step * 0.5f : 0.0f;
        for (int i = 0; i < samples; ++i) {
            start = ShadowPass(verts, start, n, rx * std::cos(angle), ry * std::sin(angle));
            angle += step;
        }
        samples += si;
    }
}
