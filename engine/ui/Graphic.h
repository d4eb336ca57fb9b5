#pragma once
// Base of everything a canvas draws (Image, Text). Builds its vertices as a
// triangle stream (3 per triangle, screen pixels) when they are marked dirty or
// its rectangle moved; mesh effects on the same object then edit that stream in
// component order. Disabled graphics are neither drawn nor hit.
//
// Scene settings: "color" (colour), "raycastTarget" bool.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/object/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"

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

    // The current triangle stream (rebuilt if needed), and the texture it samples.
    const std::vector<UIVertex>& GetVertices();
    virtual std::shared_ptr<Texture> mainTexture() const { return nullptr; }
    virtual bool alphaTexture() const { return false; }
    // A screen point (pixels, origin bottom left) hits this graphic.
    virtual bool Raycast(Vector2 screenPoint) const;

protected:
    // Fills `out` with the graphic's own triangles before effects run.
    virtual void PopulateMesh(std::vector<UIVertex>& out) = 0;
    // True when something the mesh depends on changed outside the graphic's fields.
    virtual bool NeedsRebuild() const { return false; }
    Color EffectiveColor() const;

private:
    std::vector<UIVertex> vertices_;
    bool dirty_ = true;
    Rect builtRect_{};
    Color builtColor_{};
    Color tint_ = Color::White();
};

}  // namespace engine
