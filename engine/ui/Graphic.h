#pragma once
// Base of everything a canvas draws (Image, Text). Builds its vertices as a
// triangle stream (3 per triangle) in local units (canvas units relative to its
// pivot) when they are marked dirty or its rectangle changed; mesh effects on
// the same object then edit that stream in component order, and the result is
// mapped to screen pixels. Disabled graphics are neither drawn nor hit.
//
// Scene settings: "color" (colour), "raycastTarget" bool.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/UIDrawList.h"

namespace engine {

class Canvas;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    void Deserialize(const Settings& s) override;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // The vertices change on the next draw (effects call this when their settings change).
    void SetVerticesDirty() { dirty_ = true; }
    void SetColor(const Color& c) { color = c; dirty_ = true; }
    // Tint applied on top of `color` (selectables' colour transitions).
    void CrossFadeColor(const Color& tint) { tint_ = tint; dirty_ = true; }
    const Color& tint() const { return tint_; }

    // The current triangle stream in screen pixels (rebuilt if needed).
    const std::vector<UIVertex>& GetVertices();
    // The same stream in local units, as the mesh effects left it.
    const std::vector<UIVertex>& GetLocalVertices();
    // The texture the stream samples (nullptr = untextured).
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
    virtual bool alphaTexture() const { return false; }
    // A screen point (pixels, origin bottom left) hits this graphic.
    virtual bool Raycast(Vector2 screenPoint) const;

protected:
    // Fills `out` with the graphic's own triangles (local units) before effects run.
    // `pixelsPerUnit` = screen pixels per local unit, for crisp text rasterising.
    virtual void PopulateMesh(std::vector<UIVertex>& out, float pixelsPerUnit) = 0;
    // True when something the mesh depends on changed outside the graphic's fields.
    virtual bool NeedsRebuild() const { return false; }
    Color EffectiveColor() const;

private:
    void Rebuild();
    std::vector<UIVertex> local_;
    std::vector<UIVertex> vertices_;
    bool dirty_ = true;
    Rect builtRect_{};
    float builtScale_ = 0;
    std::vector<std::pair<const void*, bool>> builtEffects_;
    Color builtColor_{};
    Color tint_ = Color::White();
};

}  // namespace engine
