#pragma once
// Children in a column, top to bottom. See LayoutGroup for the settings.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class VerticalLayoutGroup : public LayoutGroup {
protected:
    bool isVertical() const override { return true; }
};

}  // namespace engine
