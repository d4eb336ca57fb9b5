#include "world/SaveToXMLRegion.h"

#include "world/LayoutRecord.h"

REGISTER_COMPONENT(SaveToXMLRegion);

void SaveToXMLRegion::Awake() {
    // Numbers are written culture-free ("." separator) by the layout helpers,
    // so there is no thread culture to switch.
}

std::string SaveToXMLRegion::CaptureFile(const std::string& xmlfile) {
    return engine::Platform::DataPath() + "/Resources/XML_Store/XML_region/" + xmlfile + ".xml";
}

void SaveToXMLRegion::Start() {
    const std::string active = engine::SceneManager::ActiveSceneName();
    s_regionfile.clear();
    reader.emplace(kRegionList);
    while (reader->Next()) {
        if (reader->Name() != "region") continue;
        s_id = reader->Attr("id").value_or("");
        s_name = reader->Attr("name").value_or("");
        s_scene = reader->Attr("scene").value_or("");
        if (s_scene == active) {
            s_region = s_name;
            s_regionfile = reader->Attr("xmlfile").value_or("");
        }
    }
    reader.reset();
    // Without a region of this scene the file name would be empty.
    if (!layout::IsPlainFileName(s_regionfile)) {
        engine::Log::Error("SaveToXMLRegion: no region file for scene \"" + active + "\" in the region list");
        return;
    }
    const std::string file = CaptureFile(s_regionfile);
    engine::XmlDocument doc = layout::OpenCapture(file);
    engine::XmlNode root = doc.Root();
    rangeObj = 0;
    const std::pair<const char*, const char*> kinds[] = {{"Map", "map"}, {"City", "city"}, {"Terrain", "terrain"}};
    for (auto [tag, element] : kinds)
        for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag))
            layout::AppendRecord(root, element, ++rangeObj, go, std::string(element) == "city");
    doc.Save(file);
    engine::Log::Info("SaveToXMLRegion: " + std::to_string(rangeObj) + " objects written to " + file);
}
