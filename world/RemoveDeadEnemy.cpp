/*
 * Goes through the corsair list and then the battle list, and deletes the stored beaten mark of
 * each named entry that is marked dead. It works on the store alone and touches no scene objects,
 * so a scene shows the change when it next reads those marks.
 */
#include "world/RemoveDeadEnemy.h"

#include "core/StoreKeys.h"

REGISTER_COMPONENT(RemoveDeadEnemy);

using engine::PersistentStore;

void RemoveDeadEnemy::Start() {
    reader.emplace(kCorsairList);
    while (reader->Next()) {
        if (reader->Name() != "corsair") continue;
        auto name = reader->Attr("name");
        if (!name) continue;
        corsair_name = *name;
        corsair_name1 = PersistentStore::GetString(keys::Beaten(corsair_name));
        // Any other stored value is left as it is.
        if (corsair_name1 == keys::kDead) PersistentStore::DeleteKey(keys::Beaten(corsair_name));
    }
    reader.emplace(kBattleList);
    while (reader->Next()) {
        if (reader->Name() != "battle") continue;
        auto name = reader->Attr("name");
        if (!name) continue;
        battle_name = *name;
        battle_name1 = PersistentStore::GetString(keys::Beaten(battle_name));
        if (battle_name1 == keys::kDead) {
            PersistentStore::DeleteKey(keys::Beaten(battle_name));
            engine::Log::Info(battle_name);
        }
    }
    reader.reset();
}
