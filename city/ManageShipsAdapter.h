#pragma once
#include <array>
#include <string>

#include "city/ConfirmBox.h"
#include "core/LocalizedTable.h"
#include "core/Names.h"
#include "core/PanelRefresh.h"
#include "engine/Engine.h"

// The fleet panel "CanvasPlayerData": one item per occupied slot with the
// ship's picture, type and sale value, the marker on the selected ship, and
// per ship a Select and a Sell button. Selling pays half of each price, asks
// first (what the ship fetches and the purse after), and never sells the
// last ship. Lives on "CanvasPlayerData/Panel/Panel/ScrollView".
class ManageShipsAdapter : public engine::Component, public FleetList {
public:
    int i_prefab_id = 0;
    std::string s_prefab1, s_prefab2, s_prefab3;
    std::string ship_silver1, ship_gold1, ship_silver2, ship_gold2, ship_silver3, ship_gold3;
    int i_silver = 0, i_gold = 0;
    std::string s_img, s_type;
    engine::GameObject* cv = nullptr;
    engine::GameObject* GO1 = nullptr;
    engine::GameObject* GO2 = nullptr;
    engine::GameObject* GO3 = nullptr;
    engine::Image* go_img1 = nullptr;
    engine::Image* go_img2 = nullptr;
    engine::Image* go_img3 = nullptr;
    engine::Text* txtType1 = nullptr;
    engine::Text* txtType2 = nullptr;
    engine::Text* txtType3 = nullptr;
    engine::Button* btnSelect1 = nullptr;
    engine::Button* btnSelect2 = nullptr;
    engine::Button* btnSelect3 = nullptr;
    engine::Button* btnSell1 = nullptr;
    engine::Button* btnSell2 = nullptr;
    engine::Button* btnSell3 = nullptr;
    std::string s_langfile;

    static constexpr const char* kItemTemplate = "Canvas/PlayerData/Prefab/ItemPlayerData";
    static constexpr const char* kContent = "CanvasPlayerData/Panel/Panel/ScrollView/Content";

    void Start() override;

    // Rebuilds the list from the store and the ship file.
    void RefreshFleet() override;
    void DeleteCanvasPlayerDataContent();
    void LoadShips();
    void LoadPic();
    void Prefab_idSelect();
    std::string LocalizeMessage(const std::string& s);

    // The selection of slot n.
    void SelectSlot(int n);
    // The sale of slot n, with every store write of it done together: the slot
    // emptied, half of each price paid, and the selection moved to a ship that
    // is left. Refused for the only ship (which becomes the selected one).
    // True when the ship was sold.
    bool SellSlot(int n);

    // The slot that stays selected after slot `selected` was emptied: itself
    // when still occupied, else the first occupied one of the other two in
    // slot order; 0 when none is.
    static int ValidSelection(int selected, const std::array<std::string, 3>& slots);

private:
    void LoadCostShip();
    void SellShip();
    void CheckIdShip();
    std::string LocalizeTypeShip(const std::string& type);
    void ShowMessage(const std::string& s);
    void Sell(int n);

    void ReadSlots();
    std::array<std::string*, 3> Slots() { return {&s_prefab1, &s_prefab2, &s_prefab3}; }
    std::array<engine::GameObject**, 3> Items() { return {&GO1, &GO2, &GO3}; }

    LocalizedTable loc_;
    ConfirmBox confirm_{"ManageShipsAdapter", "CanvasPlayerData/Panel/Panel/CanvasConfirm"};
    bool b_started = false;
};
