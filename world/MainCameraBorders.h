#pragma once
#include <string>

#include "engine/Engine.h"

// Debug overlay: the world point under the screen's top-right corner.
class MainCameraBorders : public engine::Component {
public:
    std::string s, sWidth, sHeght;
    engine::Vector3 stageDimensions{0, 0, 0};

    void Update() override;
    void OnGUI() override;
};
