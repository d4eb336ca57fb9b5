#pragma once
#include "city/CityNoticePanel.h"

// Text "LostBattle" and close button of the defeat panel "CanvasLooseBattle".
class CanvasLooseBattle : public CityNoticePanel {
public:
    CanvasLooseBattle() : CityNoticePanel("CanvasLooseBattle", "LostBattle") {}
};
