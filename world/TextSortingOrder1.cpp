/*
 * Gives a city label its sorting order at start, then shows the scene text looked up for its city.
 */
#include "world/TextSortingOrder1.h"

#include "core/Names.h"
#include "world/CityLabel.h"

REGISTER_COMPONENT(TextSortingOrder1);

void TextSortingOrder1::Start() {
    textRenderer = GetComponent<engine::MeshRenderer>();
    if (textRenderer) textRenderer->sortingOrder = citylabel::kSortingOrder;
    s_city = citylabel::CityOf(*this);
    // The result is dropped: the text below comes from s_scene, which this call hands to the
    // lookup, so it must run first.
    SetNameCity(s_city);
    if (auto* text = GetComponent<engine::TextMesh>()) text->text = s_scene;
}

std::string TextSortingOrder1::SetNameCity(const std::string& city) {
    return citylabel::Lookup(reader, files::kCityList, city, "scene", s_scene);
}
