#include "world/SpriteSortingOrder.h"

REGISTER_COMPONENT(SpriteSortingOrder);

void SpriteSortingOrder::Deserialize(const engine::Settings& s) { s.Read("pixelsPerUnit", pixelsPerUnit); }

void SpriteSortingOrder::Start() {
    s_langfile = engine::PersistentStore::GetString("langfile");
    spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (!spriteRenderer) return;
    spriteRenderer->sortingOrder = 10;
    s_city = transform()->root()->gameObject->name;
    SetNameCity1(s_city);
    float ppu = spriteRenderer->sprite ? spriteRenderer->sprite->pixelsPerUnit : pixelsPerUnit;
    spriteRenderer->sprite = engine::Sprite::Load(kNamePictures + s_name + "/" + s_langfile, ppu);
}

std::string SpriteSortingOrder::SetNameCity1(const std::string& city) {
    reader.emplace(kCityList);
    while (reader->Next()) {
        if (reader->Name() != "city") continue;
        if (reader->Attr("gomap") == city) s_name = reader->Attr("name").value_or("");
    }
    reader.reset();
    return s_name;
}
