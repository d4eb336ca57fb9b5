#pragma once
#include "core/LocalizedTable.h"
#include "engine/Engine.h"

// The shipyard's detail labels and its Buy button.
class LocalizeUIShipyard : public engine::Component {
public:
    void Start() override;
    std::string LocalizeText(const std::string& s);

private:
    LocalizedTable loc_;
};
