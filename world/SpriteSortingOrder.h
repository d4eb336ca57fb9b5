#pragma once
#include <optional>
#include <string>

#include "core/Names.h"
#include "engine/Engine.h"
#include "engine/render/SpriteRenderer.h"

// The picture label under a city icon: the city's name, drawn in the chosen
// language, above the map.
class SpriteSortingOrder : public engine::Component {
public:
    std::string s_city, s_langfile, s_name, s_scene;
    std::optional<engine::ElementScan> reader;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    // Picture scale when the label starts without a picture of its own.
    float pixelsPerUnit = 100.0f;

    static constexpr const char* kNamePictures = "XML_Store/XML_city/lang_citylist/egypt/";

    void Deserialize(const engine::Settings& s) override;
    void Start() override;
    // The city list's "name" of the city whose "gomap" is s_city.
    std::string SetNameCity1(const std::string& s_city);
};
