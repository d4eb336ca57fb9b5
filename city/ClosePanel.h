#pragma once
#include <string>

#include "engine/Engine.h"

// The close button of a city-menu panel with no behaviour of its own yet:
// sits on the panel's root object; pressing `button` hides the panel and
// switches map dragging on again.
//
// Scene settings: "button" path of the close button (default: the panel's
// "Panel/Panel/btnClose").
class ClosePanel : public engine::Component {
public:
    std::string button;

    void Deserialize(const engine::Settings& s) override;
    void Start() override;
    void Close();
};
