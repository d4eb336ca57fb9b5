#pragma once
#include "engine/Engine.h"

// Gives a fresh store its starting ship and purse, when the scene is created.
class FirstTimeStartApp : public engine::Component {
public:
    void Awake() override;
    // Writes the first-start values and asks the scene's panels to show them.
    void FirstStart();
    // True when no fleet slot holds a ship.
    static bool IsFreshStore();
    // The values a first start and a reset write, in their order.
    static void WriteFirstStartValues();
    static void RefreshPanels();
};
