#include "engine/render/Light.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Settings.h"

namespace engine {

REGISTER_COMPONENT(Light);

Light* Light::Main() {
    Runtime* rt = Runtime::Current();
    if (!rt || !rt->HasScene()) return nullptr;
    for (Component* c : rt->scene().components())
        if (auto* l = dynamic_cast<Light*>(c); l && !l->destroyed() && l->isActiveAndEnabled()) return l;
    return nullptr;
}

void Light::Deserialize(const Settings& s) {
    s.Read("color", color);
    s.Read("intensity", intensity);
    s.Read("ambient", ambient);
}

}  // namespace engine
