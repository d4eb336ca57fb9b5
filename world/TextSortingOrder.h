#pragma once
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

// A text label under a city icon: the city's name from the city names table
// of the chosen language.
class TextSortingOrder : public engine::Component {
public:
    std::string s_city, s_langfile, s_name, s_scene;
    std::optional<engine::ElementScan> reader;
    engine::MeshRenderer* textRenderer = nullptr;

    static constexpr const char* kCityNames = "XML_Store/XML_city/lang_citylist/";

    void Start() override;
    std::string SetNameCity(const std::string& s_city);
};
