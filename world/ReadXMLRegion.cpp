/*
 * Prepares the strategic map in three steps: beaten enemies may return, the old map objects are
 * destroyed, and the stored region is laid out. Clearing has to come before loading, since it
 * works by tag and would also take new objects carrying those tags. Each layout element goes
 * through ReadRecord and then PlaceRecord, which share the record fields and the reader.
 */
#include "world/ReadXMLRegion.h"

#include "core/StoreKeys.h"
#include "world/LayoutRecord.h"
#include "engine/render/SpriteRenderer.h"

REGISTER_COMPONENT(ReadXMLRegion);

using engine::PersistentStore;

void ReadXMLRegion::Start() {
    ReturnBeatenEnemies();
    ClearScene();
    LoadRegion();
}

// A first start, or an unreadable stored time, only writes the present time and brings nobody
// back. Later starts measure from that time without moving it: after 3 hours enemies return, while
// 1 day and 1 hour counts as 1 and changes nothing.
void ReadXMLRegion::ReturnBeatenEnemies() {
    const engine::DateTime now = engine::DateTime::Now();
    const std::string stored = PersistentStore::GetString(keys::kDateTime);
    if (stored.empty()) {
        PersistentStore::SetString(keys::kDateTime, now.ToString());
        return;
    }
    auto first = engine::DateTime::Parse(stored);
    if (!first) {
        // Count again from now rather than never letting enemies return.
        engine::Log::Warning("unreadable \"dateTime\" \"" + stored + "\": written anew as " + now.ToString());
        PersistentStore::SetString(keys::kDateTime, now.ToString());
        return;
    }
    // Only the hours part of the span counts, not whole days.
    if ((now - *first).Hours() < 2) return;
    // Corsairs come back with the battle enemies; mission targets stay beaten.
    for (auto [list, element] : {std::pair{kBattleList, "battle"}, std::pair{kCorsairList, "corsair"}}) {
        reader.emplace(list);
        while (reader->Next()) {
            if (reader->Name() != element) continue;
            // The key is deleted without looking at its value; an entry without a name is skipped.
            if (auto name = reader->Attr("name")) PersistentStore::DeleteKey(keys::Beaten(*name));
        }
    }
    reader.reset();
}

void ReadXMLRegion::ClearScene() {
    for (const char* tag : {"Map", "City", "Terrain"})
        for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag)) engine::Destroy(go);
}

void ReadXMLRegion::LoadRegion() {
    s_region = PersistentStore::GetString(keys::kRegion);
    // The fallback holds for this scene only, as it is not written to the store.
    if (s_region.empty()) s_region = "Egypt";
    reader.emplace(kRegionFolder + s_region);
    while (reader->Next()) {
        const std::string element = reader->Name();
        if (element != "map" && element != "city" && element != "terrain") continue;
        // The last argument is true for cities alone, the one element whose s_ico PlaceRecord
        // uses.
        ReadRecord(*reader, element, element == "city");
        PlaceRecord(element);
    }
    reader.reset();
}

void ReadXMLRegion::PlaceRecord(const std::string& element) {
    const char* folder = element == "terrain" ? kTerrainTemplates : kMapTemplates;
    GO = layout::Create(folder, s_prefab, reader->Source(), element, s_name);
    GO->name = s_name;
    // A city whose template has no SpriteRenderer is still placed, just without its own icon.
    if (element == "city")
        if (auto* sr = GO->GetComponent<engine::SpriteRenderer>()) sr->SetSprite(kCityIcons + s_ico);
    GO->transform->SetPosition({vposX, vposY, vposZ});
    GO->transform->SetRotation(engine::Quat::Euler(vrotX, 0, 0));
    if (element != "map") GO->transform->localScale = {vscaleX, vscaleY, vscaleZ};
    GO->transform->Touch();
    layout::ApplyPicture(GO, vflipX, vflipY, vorderInLayer);
}
