/*
 * Scans the scene's Light components afresh on each lookup, so a light that was disabled or
 * destroyed drops out at the next call, and fills a light's fields from its settings.
 */
#include "engine/render/Light.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Settings.h"

namespace engine {

REGISTER_COMPONENT(Light);

Light* Light::Main() {
    Runtime* rt = Runtime::Current();
    if (!rt || !rt->HasScene()) return nullptr;
    for (void* p : rt->scene().ComponentsOfType<Light>())
        if (auto* l = static_cast<Light*>(p); !l->destroyed() && l->isActiveAndEnabled()) return l;
    return nullptr;
}

void Light::Deserialize(const Settings& s) {
    s.Read("color", color);
    s.Read("intensity", intensity);
    s.Read("ambient", ambient);
}

}  // namespace engine
