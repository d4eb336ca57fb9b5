#pragma once
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Shadow.h"

// Base of the outline effects of UI texts: the toolkit's shadow effect, whose
// mesh step hands the whole triangle stream to ModifyVertices. The outlines
// stack several shadow passes (ApplyShadow) over ranges of one text's copies.
//
// Scene settings: those of Shadow ("effectColor", "effectDistance", "useGraphicAlpha").
class ModifiedShadow : public engine::Shadow {
public:
    void ModifyMesh(std::vector<engine::UIVertex>& vertices) override;
    // Edits the stream in place; the base does nothing.
    virtual void ModifyVertices(std::vector<engine::UIVertex>& verts) {}

protected:
    // n copies of the glyphs already in front of [start, start + n): one more
    // pass moved by (x, y) in local units. Returns the next range's start.
    int ShadowPass(std::vector<engine::UIVertex>& verts, int start, int n, float x, float y);
};
