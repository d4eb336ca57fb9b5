/*
 * Labels a city in Start, even when there is no renderer to raise. The language must be read
 * first, because SetNameCity builds the table's path from it, and the text is set from the s_name
 * it looks up.
 */
#include "world/TextSortingOrder.h"

#include "core/StoreKeys.h"
#include "world/CityLabel.h"

REGISTER_COMPONENT(TextSortingOrder);

void TextSortingOrder::Start() {
    s_langfile = engine::PersistentStore::GetString(keys::kLangfile);
    textRenderer = GetComponent<engine::MeshRenderer>();
    if (textRenderer) textRenderer->sortingOrder = citylabel::kSortingOrder;
    s_city = citylabel::CityOf(*this);
    SetNameCity(s_city);
    if (auto* text = GetComponent<engine::TextMesh>()) text->text = s_name;
}

std::string TextSortingOrder::SetNameCity(const std::string& city) {
    return citylabel::Lookup(reader, kCityNames + s_langfile, city, "name", s_name);
}
