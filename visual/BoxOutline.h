#pragma once
#include "visual/ModifiedShadow.h"

// A UI text outline filled as a box: (2hx + 1)(2hy + 1) - 1 shadow copies on
// a grid spanning the effect distance each way.
//
// Scene settings: "halfSampleCountX", "halfSampleCountY" (1 ... 20, default 1),
// besides those of Shadow.
class BoxOutline : public ModifiedShadow {
public:
    static constexpr int maxHalfSampleCount = 20;

    int halfSampleCountX() const { return m_halfSampleCountX; }
    int halfSampleCountY() const { return m_halfSampleCountY; }
    // Stored within 1 ... maxHalfSampleCount; the text is rebuilt.
    void SetHalfSampleCountX(int value);
    void SetHalfSampleCountY(int value);

    void Deserialize(const engine::Settings& s) override;
    void ModifyVertices(std::vector<engine::UIVertex>& verts) override;

private:
    int m_halfSampleCountX = 1;
    int m_halfSampleCountY = 1;
};
