#pragma once
// Base of everything the renderer draws in the world: sprites, meshes, text
// meshes, particle bursts. Transparent things (sprites, text, particles,
// transparent materials) are drawn after the opaque meshes, ordered by sorting
// layer, then sortingOrder (higher on top), then distance (far first).
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class Renderer : public Component {
public:
    int sortingOrder = 0;
    int sortingLayerID = 0;
    std::string sortingLayerName = "Default";
    bool receiveShadows = true;
    bool castShadows = true;

    // The material as loaded, possibly shared with other renderers.
    std::shared_ptr<Material> sharedMaterial;
    // This renderer's own copy, made on first use (changing it changes only this object).
    Material* material();

    // World-space box around what is drawn.
    virtual Bounds bounds() const = 0;

    // sortingOrder, sortingLayerName, material (a .mat.json path), receiveShadows, castShadows.
    void Deserialize(const Settings& s) override;

private:
    const Material* ownCopy_ = nullptr;  // sharedMaterial when it is this renderer's copy
};

}  // namespace engine
