#pragma once
#include <string>

#include "core/LocalizedTable.h"
#include "engine/Engine.h"

namespace engine {
class Button;
}

// What the city's three outcome panels share: when it starts, the panel's
// "Panel/Panel/Text" gets its UI text (if it has one) and its close button
// "Panel/Panel/btnClose" is wired to switch map dragging on and hide the panel.
class CityNoticePanel : public engine::Component {
public:
    engine::GameObject* panel = nullptr;
    engine::Button* btnClose = nullptr;

    void Start() override;
    void Close();

protected:
    CityNoticePanel(const char* panelName, const char* textName) : panelName_(panelName), textName_(textName) {}

private:
    const char* panelName_;
    const char* textName_;  // nullptr: the panel sets no text
    LocalizedTable loc;
};
