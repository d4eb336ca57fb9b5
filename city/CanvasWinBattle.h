#pragma once
#include "city/CityNoticePanel.h"

// Close button of the victory panel "CanvasWinBattle".
class CanvasWinBattle : public CityNoticePanel {
public:
    CanvasWinBattle() : CityNoticePanel("CanvasWinBattle", nullptr) {}
};
