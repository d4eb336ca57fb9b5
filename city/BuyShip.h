#pragma once
#include <string>

#include "city/ConfirmBox.h"
#include "core/LocalizedTable.h"
#include "engine/Engine.h"

// The shipyard's Buy button (on "CanvasShipyard/Panel/Panel/Detail"): buys
// the ship on the detail sheet into the first free fleet slot when both
// prices can be paid, after the player has agreed to the price and the purse
// it leaves. Too little money is told with what is missing.
class BuyShip : public engine::Component {
public:
    int i_ship_id = 0;
    int i_silver = 0, i_gold = 0;
    std::string s_prefab;
    std::string s_silver1, s_gold1;
    std::string s_prefab1, s_prefab2, s_prefab3;
    engine::Button* btnBuy = nullptr;
    std::string s_langfile;

    void Start() override;

    std::string LocalizeText(const std::string& s);

    // The purchase's store writes, all together: both prices paid and the ship
    // berthed in slot `slot` (1..3).
    static void PayAndBerth(const std::string& prefab, int silverPrice, int goldPrice, int slot);

private:
    // Reads the purse and the fleet's slots; false, with the message said, when every slot is taken.
    bool ReadPurseAndFleet();
    void CheckMoney();
    // The purchase itself, once agreed: checked again, as the purse or the fleet may have changed.
    void Purchase(int shipId, const std::string& prefab);
    void PurchesedMessage(const std::string& s);
    void ShowText(const std::string& text);
    LocalizedTable loc_;
    ConfirmBox confirm_{"BuyShip", "CanvasShipyard/Panel/Panel/CanvasConfirm"};
};
