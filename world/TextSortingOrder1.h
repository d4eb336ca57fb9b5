#pragma once
#include <optional>
#include <string>

#include "core/Names.h"
#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

// A plain text label under a city icon: the city list's scene label, the
// same in every language.
class TextSortingOrder1 : public engine::Component {
public:
    std::string s_city, s_name, s_scene;
    std::optional<engine::ElementScan> reader;
    engine::MeshRenderer* textRenderer = nullptr;

    void Start() override;
    std::string SetNameCity(const std::string& s_city);
};
