#pragma once
// Development scene helper for the Gallery: fills its scroll list, lets its
// button change a label and a picture's colour, echoes the toggle and the
// slider, and sets off a particle burst now and then.
//
// Scene settings (object paths): "button", "label", "image", "toggle",
// "slider", "valueLabel", "listContent", "listItem" (template path), "listCount",
// "burst", "burstEvery" (seconds, 0 = never), "burstCount".
#include <string>

#include "engine/scene/Component.h"

namespace engine {

class GalleryDemo : public Component {
public:
    std::string button, label, image, toggle, slider, valueLabel, listContent, listItem, burst;
    int listCount = 30;
    float burstEvery = 1.5f;
    int burstCount = 24;
    int clicks = 0;

    void Start() override;
    void Update() override;
    void Deserialize(const Settings& s) override;

private:
    void ShowValues();
    float sinceBurst_ = 0;
    bool toggleOn_ = true;
    float sliderValue_ = 0;
};

}  // namespace engine
