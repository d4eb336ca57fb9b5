#pragma once
#include "core/LocalizedTable.h"
#include "engine/Engine.h"

// The shipyard's list "CanvasShipyard/Panel/Panel/ScrollView": one item per
// ship of the ship file offered for sale, in file order, built once.
class ShipyardAdapter : public engine::Component {
public:
    static constexpr const char* kItemTemplate = "Canvas/Shipyard/Prefab/ItemShip";
    static constexpr const char* kContent = "CanvasShipyard/Panel/Panel/ScrollView/ViewPort/Content";
    static constexpr const char* kShipFile = "XML_Store/XML_ship/health_ship";

    void Start() override;

private:
    LocalizedTable loc_;
};
