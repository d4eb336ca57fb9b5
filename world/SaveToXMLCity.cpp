/*
 * On start, passes the shared capture routine a table of tags and element names, along with
 * references to this component's fields, which receive the results.
 */
#include "world/SaveToXMLCity.h"

#include "core/Names.h"
#include "world/LayoutRecord.h"

REGISTER_COMPONENT(SaveToXMLCity);

namespace {
const layout::CaptureTool kTool{
    "SaveToXMLCity",
    files::kCityList,
    "city",
    "XML_city",
    {{"Map", "map"}, {"Terrain", "terrain"}, {"Enemy", "enemy"}, {"Target", "target"}, {"Corsair", "corsair"}},
    nullptr};
}  // namespace

void SaveToXMLCity::Awake() {
    // Numbers are written culture-free by the layout helpers.
}

std::string SaveToXMLCity::CaptureFile(const std::string& xmlfile) { return layout::CaptureFile(kTool, xmlfile); }

// Order matters: s_city takes the matched name, s_cityfile its file.
void SaveToXMLCity::Start() { layout::Capture(kTool, {reader, s_id, s_name, s_scene, s_city, s_cityfile, rangeObj}); }
