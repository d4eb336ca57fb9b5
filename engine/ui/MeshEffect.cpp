/*
 * Marks the object's Graphic dirty when an effect is switched or destroyed, so its vertices get
 * rebuilt to match.
 */
#include "engine/ui/MeshEffect.h"

#include "engine/ui/Graphic.h"

namespace engine {

Graphic* MeshEffect::graphic() const { return gameObject->GetComponent<Graphic>(); }

void MeshEffect::OnEnableChanged() {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

void MeshEffect::OnDestroy() {
    if (Graphic* g = graphic()) g->SetVerticesDirty();
}

}  // namespace engine
