#pragma once
// The victory panel "CanvasWinBattle" of the city scene, as the city overlay
// sees it: after crediting a battle's rewards the overlay asks it to fill in
// what was won (it reads the pending silver, so it must run before that is reset).
class VictoryPanel {
public:
    virtual ~VictoryPanel() = default;
    virtual void CanvasWinBattle() = 0;
};
