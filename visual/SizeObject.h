#pragma once
#include "engine/Engine.h"

// Development aid: logs the size of the renderer bounds of "Plane1" (the
// area a ship may move in) when it starts and every frame.
class SizeObject : public engine::Component {
public:
    float moveAreaX = 0, moveAreaY = 0, moveAreaZ = 0;

    void Start() override;
    void Update() override;
    void setSize() {}

private:
    void ReadSize();
};
