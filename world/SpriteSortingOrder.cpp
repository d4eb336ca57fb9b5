/*
 * Sets up a city's name label once, on start: finds the city, looks up its name in the city list
 * and loads the picture for the stored language.
 */
#include "world/SpriteSortingOrder.h"

#include "core/Names.h"
#include "core/StoreKeys.h"
#include "world/CityLabel.h"

REGISTER_COMPONENT(SpriteSortingOrder);

void SpriteSortingOrder::Deserialize(const engine::Settings& s) { s.Read("pixelsPerUnit", pixelsPerUnit); }

void SpriteSortingOrder::Start() {
    s_langfile = engine::PersistentStore::GetString(keys::kLangfile);
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (!spriteRenderer) return;
    spriteRenderer->sortingOrder = citylabel::kSortingOrder;
    s_city = citylabel::CityOf(*this);
    // Has to precede the load below, whose path is built from s_name.
    SetNameCity1(s_city);
    // Taken before the sprite is replaced, so the new picture keeps the old one's scale.
    float ppu = spriteRenderer->sprite ? spriteRenderer->sprite->pixelsPerUnit : pixelsPerUnit;
    spriteRenderer->sprite = engine::Sprite::Load(kNamePictures + s_name + "/" + s_langfile, ppu);
}

std::string SpriteSortingOrder::SetNameCity1(const std::string& city) {
    return citylabel::Lookup(reader, files::kCityList, city, "name", s_name);
}
