/*
 * Fills a map from weapon id to icon out of the weapon table, draws it as a grid of buttons in a
 * window, and stores the picked index as text. Start must run first, since it sets the button and
 * slot sizes and the window rectangle used for drawing. The map key decides only the slot; the
 * stored index comes from the picture's name.
 */
#include "legacy/InventoryWeapon.h"

#include "core/StoreKeys.h"

#include <algorithm>

REGISTER_COMPONENT(InventoryWeapon);

void InventoryWeapon::Deserialize(const engine::Settings& s) {
    s.Read("invRows", invRows);
    s.Read("invColumns", invColumns);
    s.Read("weaponTable", weaponTable);
}

void InventoryWeapon::Start() {
    const int w = engine::Screen::width, h = engine::Screen::height;
    buttonWidth = engine::Mathf::RoundToInt(w / 6.4f);
    buttonHeight = engine::Mathf::RoundToInt(h / 5.4f);
    // The division is between integers, so the fraction is dropped: a width of 1366 gives 85.
    windowWidth = static_cast<float>(w / 16);
    windowHeight = static_cast<float>(h / 9);

    engine::ElementScan scan(weaponTable);
    while (scan.Next()) {
        if (scan.Name() != "bullet") continue;
        s_id = scan.Attr("id").value_or("");
        s_name = scan.Attr("name").value_or("");
        s_path = scan.Attr("ico").value_or("");
        id = scan.Int("id");
        // Only ids whose picture loaded are in the map, so a later entry may still fill an id
        // whose first picture failed.
        if (InventoryPlayer.count(id)) {
            engine::Log::Warning("InventoryWeapon: weapon id " + s_id + " (" + s_name + ") is listed twice; the first is kept");
            continue;
        }
        // A missing picture is logged by the loader; that weapon is left out of the window.
        if (auto icon = engine::Texture::Load(s_path)) InventoryPlayer[id] = icon;
    }

    // Tall enough for every row that holds a weapon (four rows at the least).
    int rowsUsed = 0;
    // Key 7 with 2 columns sits in row 7 / 2 + 1 = 4. The column test prevents a division by zero,
    // and rows past invRows do not count because they are not drawn.
    for (const auto& [key, icon] : InventoryPlayer)
        if (invColumns > 0 && key >= 0) rowsUsed = std::max(rowsUsed, std::min(invRows, key / invColumns + 1));
    const float rows = static_cast<float>(std::max(4, rowsUsed));
    inventoryWindowRect = {static_cast<float>(w - buttonWidth), static_cast<float>(h - 5 * buttonHeight),
                           windowWidth + 10, rows * windowHeight + 20};

    // Resets both the field and the stored text, so a choice from an earlier run does not carry
    // over.
    id_weap = 0;
    engine::PersistentStore::SetString(keys::kIdWeap, "0");
}

engine::Rect InventoryWeapon::WeaponButtonRect() const {
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    const float bw = static_cast<float>(buttonWidth), bh = static_cast<float>(buttonHeight);
    return {w - bw - 50, h - 2 * bh - 40, bw, bh};
}

engine::Rect InventoryWeapon::SlotRect(int row, int column) const {
    return {windowHeight * column + 5, windowHeight * row + 20, windowWidth, windowHeight};
}

// Without a slash find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole name.
// "icons/3" gives 2, while "1" and "0" both give 0.
std::optional<int> InventoryWeapon::WeaponIndexOf(const std::string& textureName) {
    // Pictures are named by path; the name is its last part, as a file name.
    std::string name = textureName.substr(textureName.find_last_of('/') + 1);
    auto e = engine::ElementScan::ParseInt(name);
    if (!e) return std::nullopt;
    return *e > 0 ? *e - 1 : *e;
}

void InventoryWeapon::Choose(const engine::Texture& icon) {
    auto index = WeaponIndexOf(icon.name);
    // A bad name leaves the earlier choice stored and the window open.
    if (!index) {
        engine::Log::Error("InventoryWeapon: the icon \"" + icon.name + "\" is not named by a weapon number");
        return;
    }
    id_weap = *index;
    engine::PersistentStore::SetString(keys::kIdWeap, std::to_string(id_weap));
    btnShowWeaponWindow = false;
}

void InventoryWeapon::OnGUI() {
    if (btnShowWeaponWindow)
        inventoryWindowRect = engine::GUI::Window(
            INVENTORY_WINDOW_ID, inventoryWindowRect, [this](int windowId) { DrawWindow(windowId); }, "INVENTORY");
    // Handled after the window, so a press here shows the window from the next GUI pass.
    if (engine::GUI::Button(WeaponButtonRect(), "Weapon")) btnShowWeaponWindow = true;
}

void InventoryWeapon::DrawWindow(int) {
    for (int r = 0; r < invRows; ++r)
        for (int c = 0; c < invColumns; ++c) {
            // Row 2, column 1 with 3 columns looks up key 7; an id absent from the map leaves its
            // slot empty.
            auto it = InventoryPlayer.find(c + r * invColumns);
            if (it == InventoryPlayer.end()) continue;
            if (engine::GUI::Button(SlotRect(r, c), it->second)) Choose(*it->second);
        }
    engine::GUI::DragWindow();
}
