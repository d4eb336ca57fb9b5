#include "world/SaveToXMLCity.h"

#include "world/LayoutRecord.h"

REGISTER_COMPONENT(SaveToXMLCity);

void SaveToXMLCity::Awake() {
    // Numbers are written culture-free by the layout helpers.
}

std::string SaveToXMLCity::CaptureFile(const std::string& xmlfile) {
    return engine::Platform::DataPath() + "/Resources/XML_Store/XML_city/" + xmlfile + ".xml";
}

void SaveToXMLCity::Start() {
    const std::string active = engine::SceneManager::ActiveSceneName();
    s_cityfile.clear();
    reader.emplace(kCityList);
    while (reader->Next()) {
        if (reader->Name() != "city") continue;
        s_id = reader->Attr("id").value_or("");
        s_name = reader->Attr("name").value_or("");
        s_scene = reader->Attr("scene").value_or("");
        if (s_scene == active) {
            s_city = s_name;
            s_cityfile = reader->Attr("xmlfile").value_or("");
        }
    }
    reader.reset();
    if (!layout::IsPlainFileName(s_cityfile)) {
        engine::Log::Error("SaveToXMLCity: no city file for scene \"" + active + "\" in the city list");
        return;
    }
    const std::string file = CaptureFile(s_cityfile);
    engine::XmlDocument doc = layout::OpenCapture(file);
    engine::XmlNode root = doc.Root();
    rangeObj = 0;
    const std::pair<const char*, const char*> kinds[] = {
        {"Map", "map"}, {"Terrain", "terrain"}, {"Enemy", "enemy"}, {"Target", "target"}, {"Corsair", "corsair"}};
    for (auto [tag, element] : kinds)
        for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag))
            layout::AppendRecord(root, element, ++rangeObj, go, false);
    doc.Save(file);
    engine::Log::Info("SaveToXMLCity: " + std::to_string(rangeObj) + " objects written to " + file);
}
