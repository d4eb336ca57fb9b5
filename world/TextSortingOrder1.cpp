#include "world/TextSortingOrder1.h"

REGISTER_COMPONENT(TextSortingOrder1);

void TextSortingOrder1::Start() {
    textRenderer = GetComponent<engine::MeshRenderer>();
    if (textRenderer) textRenderer->sortingOrder = 10;
    s_city = transform()->root()->gameObject->name;
    SetNameCity(s_city);
    if (auto* text = GetComponent<engine::TextMesh>()) text->text = s_scene;
}

std::string TextSortingOrder1::SetNameCity(const std::string& city) {
    reader.emplace(kCityList);
    while (reader->Next()) {
        if (reader->Name() != "city") continue;
        if (reader->Attr("gomap") == city) s_scene = reader->Attr("scene").value_or("");
    }
    reader.reset();
    return s_scene;
}
