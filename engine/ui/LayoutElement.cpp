/*
 * Loads the size hints that LayoutSizes::Of() lets override a child's measured sizes, and the flag
 * that makes LayoutGroup::LayoutChildren() leave the child out.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"

namespace engine {

REGISTER_COMPONENT(LayoutElement);

void LayoutElement::Deserialize(const Settings& s) {
    s.Read("minWidth", minWidth);
    s.Read("minHeight", minHeight);
    s.Read("preferredWidth", preferredWidth);
    s.Read("preferredHeight", preferredHeight);
    s.Read("flexibleWidth", flexibleWidth);
    s.Read("flexibleHeight", flexibleHeight);
    s.Read("ignoreLayout", ignoreLayout);
}

}  // namespace engine
