#pragma once
#include "battle/CityNoticePanel.h"

// Text "LostBattle" and close button of the defeat panel "CanvasLooseBattle".
class CanvasLooseBattle : public CityNoticePanel {
public:
    CanvasLooseBattle() : CityNoticePanel("CanvasLooseBattle", "LostBattle") {}
};
