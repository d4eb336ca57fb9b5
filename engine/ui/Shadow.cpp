/*
 * Gives a graphic a shadow by rewriting its vertex list: the originals are appended after
 * recoloured, offset copies of themselves. ModifyMesh does one such pass over the whole list, and
 * the setters store a value and then call OnEnableChanged.
 */
#include "engine/ui/Shadow.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"
#include "engine/ui/Graphic.h"

namespace engine {

REGISTER_COMPONENT(Shadow);

void Shadow::Deserialize(const Settings& s) {
    s.Read("effectColor", effectColor);
    s.Read("effectDistance", effectDistance);
    s.Read("useGraphicAlpha", useGraphicAlpha);
}

void Shadow::SetEffectColor(const Color& c) {
    effectColor = c;
    OnEnableChanged();
}

void Shadow::SetEffectDistance(const Vector2& d) {
    effectDistance = d;
    OnEnableChanged();
}

void Shadow::SetUseGraphicAlpha(bool v) {
    useGraphicAlpha = v;
    OnEnableChanged();
}

// With 6 vertices and the range 0 to 6 the list grows to 12: 0-5 become the shadow, 6-11 the
// originals.
void Shadow::ApplyShadow(std::vector<UIVertex>& verts, const Color& color, int start, int end, float x, float y) {
    if (start < 0) start = 0;
    if (end > static_cast<int>(verts.size())) end = static_cast<int>(verts.size());
    verts.reserve(verts.size() + (end > start ? end - start : 0));
    // end was fixed before the loop, so the vertices appended here are not visited again.
    for (int i = start; i < end; ++i) {
        UIVertex v = verts[i];
        verts.push_back(v);  // the glyph itself moves to the end, drawn on top
        Color c = color;
        if (useGraphicAlpha) c.a = color.a * v.color.a;
        v.position += Vector2(x, y);
        v.color = c;
        verts[i] = v;
    }
}

void Shadow::ModifyMesh(std::vector<UIVertex>& verts) {
    if (!IsActive()) return;
    ApplyShadow(verts, effectColor, 0, static_cast<int>(verts.size()), effectDistance.x, effectDistance.y);
}

}  // namespace engine
