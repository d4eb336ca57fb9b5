/*
 * Opens a city touched on the map if the player's level allows it. Update calls GetCityLevel to
 * fetch the required level, then either shows the message or lets GetSceneName read the list
 * again, store the city's keys and load the city scene. Both scans work through the shared reader,
 * one after the other.
 */
#include "world/ClickCity.h"

#include "core/MessageBox.h"
#include "core/Names.h"
#include "core/StoreKeys.h"
#include "world/TouchPick.h"

REGISTER_COMPONENT(ClickCity);

using engine::PersistentStore;

void ClickCity::Start() {
    i_level = GetPlayerLevel();
    engine::KeyFocus::AddWorldTargets("City");  // a city is chosen by keys or pad as by a touch
}

int ClickCity::GetPlayerLevel() { return PersistentStore::GetInt(keys::kLevel); }

void ClickCity::Update() {
    engine::GameObject* touched = touchpick::TouchedObject(ray, hit);
    // The touched object itself must carry the tag; its parents are not searched.
    if (!touched || touched->tag != "City") return;
    s_city = touched->name;
    // Needed for its side effect: it sets i_city_level, which the next line compares.
    GetCityLevel(s_city);
    if (i_level < i_city_level) {
        ShowLevelMessage();
        // Cleared only after the message has used it. At level 3, a city asking for 5 shows 5,
        // then the field returns to 0; GetCityLevel writes it only on a match.
        i_city_level = 0;
        return;
    }
    GetSceneName();
}

int ClickCity::GetCityLevel(const std::string& s_city1) {
    reader.emplace(files::kCityList);
    while (reader->Next()) {
        if (reader->Name() != "city") continue;
        s_id = reader->Attr("id").value_or("");
        auto gomap = reader->Attr("gomap");
        if (gomap && *gomap == s_city1) {
            s_gomap = *gomap;
            s_level = reader->Attr("level").value_or("");
            i_city_level = reader->Int("level");
        }
    }
    reader.reset();
    return i_city_level;
}

void ClickCity::GetSceneName() {
    reader.emplace(files::kCityList);
    while (reader->Next()) {
        if (reader->Name() != "city") continue;
        s_id = reader->Attr("id").value_or("");
        s_level = reader->Attr("level").value_or("");
        auto gomap = reader->Attr("gomap");
        if (!gomap || *gomap != s_city) continue;
        s_gomap = *gomap;
        s_scene = reader->Attr("scene").value_or("");
        auto xmlfile = reader->Attr("xmlfile");
        s_sound = reader->Attr("sound_city").value_or("");
        // Without a layout file no key is written and no scene loaded for this entry.
        if (!xmlfile) continue;
        s_xmlfile = *xmlfile;
        s_sound_name = s_sound;
        // The city's keys and the map position belong together.
        PersistentStore::Batch batch;
        PersistentStore::SetString(keys::kCityxml, s_xmlfile);
        PersistentStore::SetString(keys::kGomap, s_gomap);
        PersistentStore::SetString(keys::kSoundCity, s_sound);
        engine::Vector3 cam = engine::Camera::main() ? engine::Camera::main()->transform()->position()
                                                     : engine::Vector3{0, 0, 0};
        PersistentStore::SetFloat(keys::kMapCameraPosX, cam.x);
        PersistentStore::SetFloat(keys::kMapCameraPosZ, cam.z);
        engine::SceneManager::LoadScene(scenes::kCity);
    }
    reader.reset();
}

void ClickCity::ShowLevelMessage() {
    if (MessageBox* message = MessageBox::InScene("ClickCity"))
        message->OpenMessageCityLevel("Herald13v1", "level is insufficient. Level required", i_city_level);
}
