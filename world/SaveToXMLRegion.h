#pragma once
#include <optional>
#include <string>

#include "engine/Engine.h"

// Development aid: writes the region shown by the running scene back as a
// layout file, into the user data folder. Templates are not known to a
// running object, so every "prefab" is left for the author to fill in.
class SaveToXMLRegion : public engine::Component {
public:
    int rangeObj = 0;
    std::string s_region, s_regionfile, s_id, s_name, s_scene;
    std::optional<engine::ElementScan> reader;

    static constexpr const char* kRegionList = "XML_Store/XML_region/regionlist";

    void Awake() override;
    void Start() override;
    // Where the file of the region `xmlfile` is written.
    static std::string CaptureFile(const std::string& xmlfile);
};
