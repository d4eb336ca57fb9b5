#pragma once
// Children in a row, left to right. See LayoutGroup for the settings.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class HorizontalLayoutGroup : public LayoutGroup {
protected:
    bool isVertical() const override { return false; }
};

}  // namespace engine
