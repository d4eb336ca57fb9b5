#pragma once
#include "city/CityNoticePanel.h"

// Text "NextLevel" and close button of the next-level panel "CanvasNextLevel"
// (the city menu opens it).
class CanvasNextLevel : public CityNoticePanel {
public:
    CanvasNextLevel() : CityNoticePanel("CanvasNextLevel", "NextLevel") {}
};
