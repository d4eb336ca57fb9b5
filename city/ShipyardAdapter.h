#pragma once
#include <string>
#include <vector>

#include "core/LocalizedTable.h"
#include "core/Names.h"
#include "engine/Engine.h"

// The shipyard's list "CanvasShipyard/Panel/Panel/ScrollView": one item per
// ship of the ship file offered for sale, in file order, built once. Each
// card says whether the ship is in the fleet, can be paid for now, or what
// is missing; the card on the detail sheet is framed. The panel opens on the
// first ship the player does not own.
class ShipyardAdapter : public engine::Component {
public:
    static constexpr const char* kItemTemplate = "Canvas/Shipyard/Prefab/ItemShip";
    static constexpr const char* kContent = "CanvasShipyard/Panel/Panel/ScrollView/ViewPort/Content";
    static constexpr const char* kPanel = "CanvasShipyard";

    void Start() override;
    void Update() override;

    // The ship the sheet opens on: the first one for sale that no fleet slot
    // holds; the first for sale when the fleet has them all; -1 with none for sale.
    static int OpeningShip();
    // Every card's state and the frame on the card of "ship_id", afresh from the store.
    void RefreshCards();

private:
    struct Card {
        int id = 0;
        std::string prefab;
        int silver = 0, gold = 0;
        engine::GameObject* item = nullptr;
    };
    void OpenOnFirstNotOwned();
    void ScrollTo(size_t index);

    LocalizedTable loc_;
    std::vector<Card> cards_;
    bool b_shown = false;
};
