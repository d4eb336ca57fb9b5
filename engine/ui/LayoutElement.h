#pragma once
// Size hints for a layout group that controls its children's sizes. A value
// below 0 means "not set". Without this component a child's hints come from
// its Text (preferred text size) or its current rectangle.
//
// Scene settings: "minWidth", "minHeight", "preferredWidth", "preferredHeight",
// "flexibleWidth", "flexibleHeight", "ignoreLayout" bool.
#include "engine/scene/Component.h"

namespace engine {

class LayoutElement : public Component {
public:
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
    bool ignoreLayout = false;

    void Deserialize(const Settings& s) override;
};

}  // namespace engine
