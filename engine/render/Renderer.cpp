/*
 * Gives a renderer its own copy of a material on demand and reads the renderer settings, where a
 * non-empty material path replaces the current one.
 */
#include "engine/render/Renderer.h"

#include "engine/scene/Settings.h"

namespace engine {

Material* Renderer::material() {
    // Assigning another sharedMaterial later no longer matches ownCopy_, so the next call clones
    // that one too.
    if (!sharedMaterial || sharedMaterial.get() != ownCopy_) {
        sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
        ownCopy_ = sharedMaterial.get();
    }
    return sharedMaterial.get();
}

void Renderer::Deserialize(const Settings& s) {
    s.Read("sortingOrder", sortingOrder);
    s.Read("sortingLayerID", sortingLayerID);
    s.Read("sortingLayerName", sortingLayerName);
    s.Read("receiveShadows", receiveShadows);
    s.Read("castShadows", castShadows);
    std::string path = s.String("material", "");
    if (!path.empty()) {
        sharedMaterial = Material::Load(path);
    }
}

}  // namespace engine
