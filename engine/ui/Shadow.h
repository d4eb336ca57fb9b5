#pragma once
// The toolkit's shadow effect: draws one offset, recoloured copy of the
// graphic's vertices beneath it. Subclasses reuse ApplyShadow to stack copies.
//
// Scene settings: "effectColor" (default black, alpha 0.5), "effectDistance"
// [x, y] (default [1, -1], in canvas units), "useGraphicAlpha" bool (default true).
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/MeshEffect.h"

namespace engine {

class Shadow : public MeshEffect {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
    bool useGraphicAlpha = true;

    void Deserialize(const Settings& s) override;
    void ModifyMesh(std::vector<UIVertex>& vertices) override;

    void SetEffectColor(const Color& c);
    void SetEffectDistance(const Vector2& d);
    void SetUseGraphicAlpha(bool v);

protected:
    // For each vertex in [start, end): append an untouched copy at the end and
    // turn the one in place into the shadow (moved by x, y in local units,
    // recoloured; with useGraphicAlpha its alpha is scaled by the vertex alpha).
    void ApplyShadow(std::vector<UIVertex>& verts, const Color& color, int start, int end, float x, float y);
};

}  // namespace engine
