/*
 * Builds a graphic's triangles and maps them to the screen, doing the costly part only when
 * needed. Both vertex getters go through Rebuild(), which refills local_ by PopulateMesh() and the
 * mesh effects when an input changed, and copies it to vertices_ in screen pixels on each call.
 * Moving an object therefore costs a new mapping but no new mesh.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/scene/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/MeshEffect.h"

namespace engine {

void Graphic::Deserialize(const Settings& s) {
    s.Read("color", color);
    s.Read("raycastTarget", raycastTarget);
    dirty_ = true;
}

RectTransform* Graphic::rectTransform() const { return gameObject->GetComponent<RectTransform>(); }
Canvas* Graphic::canvas() const { return gameObject->GetComponentInParent<Canvas>(); }

Color Graphic::EffectiveColor() const {
    return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a};
}

bool Graphic::Raycast(Vector2 p) const {
    if (!isActiveAndEnabled()) return false;
    return RectTransform::ScreenRectOf(gameObject).Contains(p);
}

void Graphic::Rebuild() {
    Rect local = RectTransform::LocalRectOf(gameObject);
    Vector2 offset, scale;
    RectTransform::ScreenMapOf(gameObject, offset, scale);
    // A zero scale would make pixels per unit useless to the mesh builder, so 1 stands in; a
    // mirrored scale counts by its size.
    float ppu = std::fabs(scale.y) > 0 ? std::fabs(scale.y) : 1.0f;
    Color c = EffectiveColor();

    std::vector<MeshEffect*> effects = gameObject->GetComponents<MeshEffect>();
    // Catches effects being added, removed, reordered or toggled. A changed setting inside an
    // effect does not show here and needs SetVerticesDirty().
    std::vector<std::pair<const void*, bool>> effectState;
    effectState.reserve(effects.size());
    for (MeshEffect* e : effects) effectState.emplace_back(e, e->IsActive());

    if (dirty_ || !(local == builtRect_) || ppu != builtScale_ || !(c == builtColor_) || effectState != builtEffects_ ||
        NeedsRebuild()) {
        // Cleared before building, so a SetVerticesDirty() made during the build still causes
        // another one.
        dirty_ = false;
        builtRect_ = local;
        builtScale_ = ppu;
        builtColor_ = c;
        builtEffects_ = effectState;
        local_.clear();
        PopulateMesh(local_, ppu);
        for (MeshEffect* e : effects)
            if (e->IsActive()) Scene::Guard(e, "ModifyMesh", [&] { e->ModifyMesh(local_); });
    }
    vertices_.resize(local_.size());
    for (size_t i = 0; i < local_.size(); ++i) {
        vertices_[i] = local_[i];
        vertices_[i].position = offset + scale * local_[i].position;
    }
}

const std::vector<UIVertex>& Graphic::GetVertices() {
    Rebuild();
    return vertices_;
}

const std::vector<UIVertex>& Graphic::GetLocalVertices() {
    Rebuild();
    return local_;
}

}  // namespace engine
