/*
 * Sets the sorting order once, at Start; without a renderer nothing happens.
 */
#include "visual/MeshRendererSortOrder.h"

REGISTER_COMPONENT(MeshRendererSortOrder);

void MeshRendererSortOrder::Start() {
    if (auto* r = GetComponent<engine::Renderer>()) r->sortingOrder = -1;
}
