#pragma once
#include <map>
#include <optional>
#include <memory>
#include <string>

#include "engine/Engine.h"

// The weapon inventory of the GUI pass: a "Weapon" button opens a draggable
// "INVENTORY" window listing the weapons of the weapon table by their icons;
// picking one stores its index in "id_weap" (as decimal text) and closes the
// window. An icon's picture name is the weapon number plus one ("1" picks
// weapon 0; "0" also picks 0).
//
// It writes "id_weap" = "0" when it starts, so on a ship template it sits
// switched off: then it neither starts nor draws.
//
// Scene settings: "invRows" (default 6), "invColumns" (default 1),
// "weaponTable" (default "XML_Store/XML_weapon/weapon").
class InventoryWeapon : public engine::Component {
public:
    static constexpr int INVENTORY_WINDOW_ID = 1;
    static constexpr const char* kWeaponTable = "XML_Store/XML_weapon/weapon";

    float windowWidth = 0, windowHeight = 0;
    int buttonWidth = 0, buttonHeight = 0;
    bool btnShowWeaponWindow = false;
    int invRows = 6, invColumns = 1;
    engine::Rect inventoryWindowRect;
    std::map<int, std::shared_ptr<engine::Texture>> InventoryPlayer;
    int id = 0, id_weap = 0;
    std::string s_id, s_name, s_path;
    std::string weaponTable = kWeaponTable;

    void Deserialize(const engine::Settings& s) override;
    void Start() override;
    void OnGUI() override;

    engine::Rect WeaponButtonRect() const;
    // The slot of inventory key c + r * invColumns, relative to the window.
    engine::Rect SlotRect(int row, int column) const;
    // The weapon index an icon of this picture name selects; nothing for a name that is no number.
    static std::optional<int> WeaponIndexOf(const std::string& textureName);
    // Stores the choice and closes the window.
    void Choose(const engine::Texture& icon);

private:
    void DrawWindow(int windowId);
};
