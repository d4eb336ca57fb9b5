#include "world/SaveToXMLRegion.h"

#include "world/LayoutRecord.h"

REGISTER_COMPONENT(SaveToXMLRegion);

namespace {
const layout::CaptureTool kTool{"SaveToXMLRegion",
                                SaveToXMLRegion::kRegionList,
                                "region",
                                "XML_region",
                                {{"Map", "map"}, {"City", "city"}, {"Terrain", "terrain"}},
                                "city"};
}  // namespace

void SaveToXMLRegion::Awake() {
    // Numbers are written culture-free ("." separator) by the layout helpers,
    // so there is no thread culture to switch.
}

std::string SaveToXMLRegion::CaptureFile(const std::string& xmlfile) { return layout::CaptureFile(kTool, xmlfile); }

void SaveToXMLRegion::Start() { layout::Capture(kTool, {reader, s_id, s_name, s_scene, s_region, s_regionfile, rangeObj}); }
