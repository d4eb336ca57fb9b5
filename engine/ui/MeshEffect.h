#pragma once
// A component that edits the triangle stream of the Graphic on its object
// (Text, Image) each time the graphic rebuilds its vertices. Effects on one
// object run in component order. Call graphic()->SetVerticesDirty() when a
// setting that changes the result is edited.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/render/UIDrawList.h"

namespace engine {

class Graphic;

class MeshEffect : public Component {
public:
    // vertices: three per triangle, in the graphic's local units (canvas units,
    // relative to its pivot, y up); the graphic maps them to the screen afterwards.
    virtual void ModifyMesh(std::vector<UIVertex>& vertices) = 0;

    Graphic* graphic() const;
    // Enabled and on an active object.
    bool IsActive() const { return isActiveAndEnabled(); }

    void OnEnableChanged();  // marks the graphic dirty (call after flipping `enabled` by hand)
    void OnDestroy() override;
};

}  // namespace engine
