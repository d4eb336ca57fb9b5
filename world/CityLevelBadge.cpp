/*
 * Compares the player's stored level with the level the city list asks for and draws the result.
 * Start reads the list once, Update polls the store, and both call Show, which sets the padlock
 * and the icon's tint.
 */
#include "world/CityLevelBadge.h"

#include "core/Names.h"
#include "core/StoreKeys.h"

REGISTER_COMPONENT(CityLevelBadge);

using engine::PersistentStore;

void CityLevelBadge::Start() {
    s_city = transform()->root()->gameObject->name;
    reader.emplace(files::kCityList);
    while (reader->Next()) {
        // The scan runs to the end, so the last of several entries for one city counts.
        if (reader->Name() != "city" || reader->Attr("gomap") != s_city) continue;
        // Not a number: treated as open, as the touch on the city decides anyway.
        i_city_level = engine::ElementScan::ParseInt(reader->Attr("level").value_or("")).value_or(0);
    }
    reader.reset();
    i_level = PersistentStore::GetInt(keys::kLevel);
    Show();
}

void CityLevelBadge::Update() {
    const int level = PersistentStore::GetInt(keys::kLevel);
    if (level == i_level) return;
    i_level = level;
    Show();
}

void CityLevelBadge::Show() {
    auto* lock = GetComponent<engine::SpriteRenderer>();
    if (lock) {
        lock->enabled = locked();
        if (locked()) {
            std::string path = kLockPictures;
            // Level 7 loads "lock_7"; level 25 exceeds kNumberedLocks and loads plain "lock".
            if (i_city_level <= kNumberedLocks) path += "_" + std::to_string(i_city_level);
            lock->sprite = engine::Sprite::Load(path, kPixelsPerUnit);
        }
    }
    // Written in both states, so an unlocked icon returns to full brightness.
    if (auto* icon = transform()->root()->gameObject->GetComponent<engine::SpriteRenderer>()) {
        const float shade = locked() ? 0.62f : 1.0f;
        icon->color = {shade, shade, shade, 1.0f};
    }
}
