#pragma once
#include "visual/ModifiedShadow.h"

// A UI text outline of eight shadow copies, one in each compass direction at
// the effect distance, beneath the glyphs.
class Outline8 : public ModifiedShadow {
public:
    void ModifyVertices(std::vector<engine::UIVertex>& verts) override;
};
