/*
 * Builds the shape named in the settings; an empty or absent name keeps the current mesh, an
 * unknown one logs and leaves it null.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"

namespace engine {

REGISTER_COMPONENT(MeshFilter);

void MeshFilter::Deserialize(const Settings& s) {
    std::string name = s.String("mesh", "");
    if (name.empty()) return;
    mesh = Mesh::Primitive(name);
    if (!mesh) Log::Error("MeshFilter on \"" + gameObject->name + "\": unknown mesh \"" + name + "\"");
}

}  // namespace engine
