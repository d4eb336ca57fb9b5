/*
 * Builds a city's waters and then decides which of the placed ships and targets may stay. Start
 * takes the player's level from the store, clears the old map and terrain, and scans the layout:
 * ReadRecord takes in one element and PlaceRecord turns it into an object. The removals find
 * objects by tag and name, so they must run after the whole layout is placed. Both scans share the
 * one reader.
 */
#include "world/ReadXMLCity.h"

#include "core/StoreKeys.h"
#include "world/LayoutRecord.h"

REGISTER_COMPONENT(ReadXMLCity);

using engine::GameObject;
using engine::PersistentStore;

namespace {
bool IsCityElement(const std::string& e) {
    return e == "map" || e == "terrain" || e == "enemy" || e == "target" || e == "corsair";
}
}  // namespace

void ReadXMLCity::Start() {
    i_level = PersistentStore::GetInt(keys::kLevel);
    for (const char* tag : {"Map", "Terrain"})
        for (GameObject* go : GameObject::FindGameObjectsWithTag(tag)) engine::Destroy(go);
    // A layout that stops halfway throws past the removals below, as it must:
    // nothing after the broken element is decided.
    LoadCity();
    RemoveBeaten("Enemy");
    RemoveMissionTargets();
    RemoveBeaten("Corsair");
}

void ReadXMLCity::LoadCity() {
    s_cityfile = PersistentStore::GetString(keys::kCityxml);
    reader.emplace(kCityFolder + s_cityfile);
    while (reader->Next()) {
        const std::string element = reader->Name();
        if (!IsCityElement(element)) continue;
        ReadRecord(*reader, element, false);
        PlaceRecord(element);
    }
    reader.reset();
}

void ReadXMLCity::PlaceRecord(const std::string& element) {
    GO = layout::Create(kTemplates, s_prefab, reader->Source(), element, s_name);
    // Targets and corsairs get their tag here, and RemoveBeaten("Corsair") relies on it. An enemy
    // keeps the tag it was created with.
    if (element == "target") GO->tag = "Target";
    if (element == "corsair") GO->tag = "Corsair";
    GO->name = s_name;
    GO->transform->SetPosition({vposX, vposY, vposZ});
    GO->transform->SetRotation(engine::Quat::Euler(vrotX, 0, 0));
    // A map keeps the scale it was created with; the scale fields are not applied to it.
    if (element != "map") GO->transform->localScale = {vscaleX, vscaleY, vscaleZ};
    GO->transform->Touch();
    layout::ApplyPicture(GO, vflipX, vflipY, vorderInLayer);
}

void ReadXMLCity::RemoveBeaten(const char* tag) {
    for (GameObject* go : GameObject::FindGameObjectsWithTag(tag)) {
        s_go = go->name;
        if (PersistentStore::GetString(keys::Beaten(s_go)) == keys::kDead) engine::Destroy(go);
    }
}

void ReadXMLCity::RemoveMissionTargets() {
    reader.emplace(kMissionList);
    while (reader->Next()) {
        if (reader->Name() != "mission") continue;
        s_level = reader->Attr("level").value_or("");
        auto target = reader->Attr("target");
        s_target = target.value_or("");
        s_target_done = target ? PersistentStore::GetString(keys::Beaten(*target)) : "";
        GameObject* go = target ? GameObject::Find(*target) : nullptr;
        if (s_target_done == keys::kDead && go) engine::Destroy(go);
        const int level = reader->Int("level");
        // The test is strict: at level 4 the target of a level 5 mission is removed, at level 5 it
        // stays unless beaten. A mission without a target leaves go null and removes nothing.
        if (i_level < level && go) engine::Destroy(go);
    }
    reader.reset();
}
