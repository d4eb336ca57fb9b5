#include "world/TextSortingOrder.h"

REGISTER_COMPONENT(TextSortingOrder);

void TextSortingOrder::Start() {
    s_langfile = engine::PersistentStore::GetString("langfile");
    textRenderer = GetComponent<engine::MeshRenderer>();
    if (textRenderer) textRenderer->sortingOrder = 10;
    s_city = transform()->root()->gameObject->name;
    SetNameCity(s_city);
    if (auto* text = GetComponent<engine::TextMesh>()) text->text = s_name;
}

std::string TextSortingOrder::SetNameCity(const std::string& city) {
    reader.emplace(kCityNames + s_langfile);
    while (reader->Next()) {
        if (reader->Name() != "city") continue;
        if (reader->Attr("gomap") == city) s_name = reader->Attr("name").value_or("");
    }
    reader.reset();
    return s_name;
}
