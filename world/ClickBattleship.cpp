/*
 * Turns a touch on a ship into a battle. Update finds the tagged ship, stores its name and the
 * camera position, and GetSceneName chooses the battle by tag. Enemies and targets go through
 * StartListedBattle, which needs a list entry with a layout file, while a corsair loads its scene
 * directly. The choice is handed on through PersistentStore, so the keys are set before the scene
 * is requested.
 */
#include "world/ClickBattleship.h"

#include "core/Names.h"
#include "core/StoreKeys.h"
#include "world/TouchPick.h"

REGISTER_COMPONENT(ClickBattleship);

using engine::PersistentStore;

void ClickBattleship::Awake() {
    currScene = engine::SceneManager::ActiveSceneName();
    // A ship is chosen by keys or pad as by a touch.
    for (const char* tag : {"Enemy", "Target", "Corsair"}) engine::KeyFocus::AddWorldTargets(tag);
}

void ClickBattleship::Update() {
    engine::GameObject* touched = touchpick::TouchedObject(ray, hit);
    // A ship's badge (its banner) is part of the ship: a touch on it counts as one on the hull.
    while (touched && touched->tag != "Enemy" && touched->tag != "Target" && touched->tag != "Corsair" &&
           touched->transform->parent())
        touched = touched->transform->parent()->gameObject;
    if (!touched) return;
    s_battle = touched->name;
    const std::string tag = touched->tag;
    const char* nameKey = tag == "Enemy"     ? keys::kEnemyGO
                          : tag == "Target"  ? keys::kNameTargetGO
                          : tag == "Corsair" ? keys::kCorsairGO
                                             : nullptr;
    // With no tagged ancestor the climb ends at the root object, which has no key here, so nothing
    // is stored or loaded.
    if (!nameKey) return;
    engine::Vector3 cam = engine::Camera::main() ? engine::Camera::main()->transform()->position()
                                                 : engine::Vector3{0, 0, 0};
    // The chosen battle's keys are written together or not at all.
    PersistentStore::Batch batch;
    PersistentStore::SetFloat(keys::kCityCameraPosX, cam.x);
    PersistentStore::SetFloat(keys::kCityCameraPosZ, cam.z);
    PersistentStore::SetString(nameKey, s_battle);
    // The batch stays open during this call, so the layout and sound keys set in StartListedBattle
    // belong to it too.
    GetSceneName(tag);
}

void ClickBattleship::GetSceneName(const std::string& s_tag) {
    if (s_tag == "Enemy") {
        StartListedBattle(kBattleList, s_battle, "sound_battle", keys::kBattleScene, keys::kSoundBattle,
                          scenes::kLane);
    } else if (s_tag == "Target") {
        // Reads back the name Update has just stored; that write must come before this call.
        s_battle_arena = PersistentStore::GetString(keys::kNameTargetGO);
        StartListedBattle(kArenaList, s_battle_arena, "sound_arena", keys::kArenaScene, keys::kSoundArena,
                          scenes::kArena);
    } else if (s_tag == "Corsair") {
        // Corsair battles draw their enemies at random; no list is read.
        engine::SceneManager::LoadScene(scenes::kCorsair);
    }
}

void ClickBattleship::StartListedBattle(const char* list, const std::string& name, const char* soundAttr,
                                        const char* layoutKey, const char* soundKey, const char* scene) {
    reader.emplace(list);
    while (reader->Next()) {
        if (reader->Name() != "battle") continue;
        auto entry = reader->Attr("name");
        if (!entry || *entry != name) continue;
        s_name = *entry;
        auto xmlfile = reader->Attr("xmlfile");
        s_sound = reader->Attr(soundAttr).value_or("");
        // An entry without a layout file starts nothing, but the scan goes on and a later entry of
        // the same name still can.
        if (!xmlfile) continue;
        s_xmlfile = *xmlfile;
        PersistentStore::SetString(layoutKey, s_xmlfile);
        PersistentStore::SetString(soundKey, s_sound);
        engine::SceneManager::LoadScene(scene);
    }
    reader.reset();
}
