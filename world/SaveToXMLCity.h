#pragma once
#include <optional>
#include <string>

#include "core/Names.h"
#include "engine/Engine.h"

// Development aid: writes the city waters of the running scene back as a
// city layout file, into the user data folder ("prefab" left empty).
class SaveToXMLCity : public engine::Component {
public:
    int rangeObj = 0;
    std::string s_city, s_cityfile, s_id, s_name, s_scene;
    std::optional<engine::ElementScan> reader;

    void Awake() override;
    void Start() override;
    static std::string CaptureFile(const std::string& xmlfile);
};
