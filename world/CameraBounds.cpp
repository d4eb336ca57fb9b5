#include "world/CameraBounds.h"

#include <algorithm>

REGISTER_COMPONENT(CameraBounds);

void CameraBounds::Deserialize(const engine::Settings& s) {
    s.Read("minX", minX);
    s.Read("maxX", maxX);
    s.Read("minZ", minZ);
    s.Read("maxZ", maxZ);
}

void CameraBounds::LateUpdate() {
    engine::Vector3 p = transform()->position();
    // std::clamp would be undefined for limits written the wrong way round.
    float x = std::max(minX, std::min(p.x, maxX));
    float z = std::max(minZ, std::min(p.z, maxZ));
    if (x != p.x || z != p.z) transform()->SetPosition({x, p.y, z});
}
