#pragma once
#include "core/LocalizedTable.h"
#include "engine/Engine.h"

// The two button labels of a fleet list item ("Sell", "Select").
class LocalizeUIPlayerData : public engine::Component {
public:
    void Start() override;
    std::string LocalizeText(const std::string& s);

private:
    LocalizedTable loc_;
};
