/*
 * Wires three region buttons and shows on the pictures which regions are still closed. A click
 * that is allowed stores the region's name and calls Open, which either rebuilds the map in place
 * or loads the map scene; a refused click shows a message instead. The stored name is what carries
 * the choice, since Open ignores its argument.
 */
#include "world/OpenRegion.h"

#include "core/LocalizedTable.h"
#include "core/MapDragging.h"
#include "core/MessageBox.h"
#include "core/Names.h"
#include "core/StoreKeys.h"
#include "core/TextFormat.h"
#include "engine/ui/Canvas.h"
#include "world/ReadXMLRegion.h"

REGISTER_COMPONENT(OpenRegion);

using engine::PersistentStore;

namespace {
// Returns null after a warning when the path or its button is missing, so callers test the result
// before use.
engine::Button* ButtonAt(engine::Transform* from, const char* path) {
    engine::Transform* t = from->Find(path);
    engine::Button* b = t ? t->gameObject->GetComponent<engine::Button>() : nullptr;
    if (!b) engine::Log::Warning("OpenRegion: no button at \"" + from->gameObject->name + "/" + path + "\"");
    return b;
}
}  // namespace

void OpenRegion::Start() {
    // Read once: the badges and the Mesopotamia click both compare against this value, so it has
    // to be set before ShowLocks runs.
    i_level = PersistentStore::GetInt(keys::kLevel);
    btnEgypt = ButtonAt(transform(), "Panel/Image/Egypt");
    btnPhoenicia = ButtonAt(transform(), "Panel/Image/Phoenicia");
    btnMesopotamia = ButtonAt(transform(), "Panel/Image/Mesopotamia");
    if (btnEgypt) btnEgypt->onClick.AddListener([this] { ClickEgypt(); });
    if (btnPhoenicia) btnPhoenicia->onClick.AddListener([this] { ClickPhoenicia(); });
    if (btnMesopotamia) btnMesopotamia->onClick.AddListener([this] { ClickMesopotamia(); });
    ShowLocks();
}

void OpenRegion::ShowLocks() {
    LocalizedTable loc;
    loc.ReadLangfile();
    if (loc.langfile().empty()) return;
    // Only pictures with a badge are told; a picker without them reads nothing.
    if (!transform()->Find("Panel/Image/Mesopotamia/p_lock") && !transform()->Find("Panel/Image/Phoenicia/p_lock")) return;
    auto badge = [this](const char* region, const std::string& text) {
        engine::Transform* plate = transform()->Find(std::string("Panel/Image/") + region + "/p_lock");
        if (!plate) return;
        // Empty text hides the whole plate, so passing "" is how a region is shown as open.
        plate->gameObject->SetActive(!text.empty());
        engine::Transform* label = plate->Find("Text");
        if (auto* t = label ? label->gameObject->GetComponent<engine::Text>() : nullptr) t->SetText(text);
    };
    badge("Phoenicia", loc.TextOr(TextTables::UI, "RegionSoon", ""));
    // A level that is not an integer just hides the badge here, whereas ClickMesopotamia throws
    // for it.
    std::optional<int32_t> level = engine::ElementScan::ParseInt(CheckLevelRegion("mesopotamia"));
    // With a required level of 5, a player at 3 sees the badge filled with 5; at 5 the test fails
    // and the badge goes away.
    badge("Mesopotamia", level && i_level < *level
                             ? textformat::FillIn(loc.TextOr(TextTables::UI, "RegionLevel", "{level}"),
                                                  {{"level", std::to_string(*level)}})
                             : "");
}

void OpenRegion::ClickEgypt() {
    s_region = "Egypt";
    // Stored before Open, because the map scene may be loaded there and this object's fields are
    // not handed on to it.
    PersistentStore::SetString(keys::kRegion, s_region);
    Open(s_region);
}

void OpenRegion::ClickPhoenicia() { ShowMessage("Vizier1", "Soon"); }

void OpenRegion::ClickMesopotamia() {
    s_level = CheckLevelRegion("mesopotamia");
    auto level = engine::ElementScan::ParseInt(s_level);
    if (!level)
        throw engine::DataError("region list: \"level\" of \"mesopotamia\" is not an integer (\"" + s_level + "\")");
    if (i_level < *level) {
        ShowMessage("Babylon1", "Soon");
        return;
    }
    s_region = "Mesopotamia";
    PersistentStore::SetString(keys::kRegion, s_region);
    Open(s_region);
}

std::string OpenRegion::CheckLevelRegion(const std::string& name) {
    reader.emplace(kRegionList);
    while (reader->Next()) {
        if (reader->Name() != "region") continue;
        s_name1 = reader->Attr("name").value_or("");
        // Compares the optional itself, so a region without a "name" does not match even an empty
        // name. A later match overwrites an earlier one.
        if (reader->Attr("name") == name) s_level = reader->Attr("level").value_or("");
    }
    reader.reset();
    return s_level;
}

void OpenRegion::Open(const std::string&) {
    engine::GameObject* sys = engine::GameObject::Find("SystemManager");
    ReadXMLRegion* map = sys ? sys->GetComponent<ReadXMLRegion>() : nullptr;
    if (!map) {
        // Picked in a city: the strategic map lays out the stored region when it starts.
        engine::SceneManager::LoadScene(scenes::kMap);
        return;
    }
    // The old region goes first, or the new one would be laid out on top of it.
    map->ClearScene();
    map->LoadRegion();
    MapDragging::Set(true);
    // Only the canvas is switched off; the object and its listeners stay.
    if (auto* canvas = GetComponent<engine::Canvas>()) canvas->enabled = false;
}

void OpenRegion::ShowMessage(const std::string& picture, const std::string& key) {
    if (MessageBox* message = MessageBox::InScene("OpenRegion")) message->OpenMessage(picture, key);
}
