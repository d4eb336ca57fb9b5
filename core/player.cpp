#include "core/player.h"

#include "engine/store/PersistentStore.h"

player player::FromStore() {
    using engine::PersistentStore;
    player p;
    p.prefab_id = PersistentStore::GetInt("prefab_id");
    p.prefab1 = PersistentStore::GetString("prefab1");
    p.prefab2 = PersistentStore::GetString("prefab2");
    p.prefab3 = PersistentStore::GetString("prefab3");
    p.silver = PersistentStore::GetInt("silver");
    p.gold = PersistentStore::GetInt("gold");
    p.level = PersistentStore::GetInt("level");
    p.score = PersistentStore::GetInt("score");
    return p;
}
