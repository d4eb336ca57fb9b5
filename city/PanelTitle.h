#pragma once
#include <string>

#include "core/LocalizedTable.h"
#include "engine/Engine.h"

// The name of a panel in its title ribbon, in the chosen language: the UI
// text of `key`, set on the object's text when it starts. A long title is
// drawn smaller, down to kSmallestSize, so it stays inside its ribbon in
// every language.
//
// Scene settings: "key" (a name of the UI texts table).
class PanelTitle : public engine::Component {
public:
    static constexpr int kSmallestSize = 18;
    std::string key;
    LocalizedTable loc;

    void Deserialize(const engine::Settings& s) override;
    void Start() override;
};
