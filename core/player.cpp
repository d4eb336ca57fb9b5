/*
 * Copies the player's values out of the persistent store key by key. The result is a snapshot:
 * later store writes do not show in it, and changing it leaves the store alone.
 */
#include "core/player.h"

#include "core/StoreKeys.h"
#include "engine/store/PersistentStore.h"

player player::FromStore() {
    using engine::PersistentStore;
    player p;
    p.prefab_id = PersistentStore::GetInt(keys::kPrefabId);
    p.prefab1 = PersistentStore::GetString(keys::kPrefab1);
    p.prefab2 = PersistentStore::GetString(keys::kPrefab2);
    p.prefab3 = PersistentStore::GetString(keys::kPrefab3);
    p.silver = PersistentStore::GetInt(keys::kSilver);
    p.gold = PersistentStore::GetInt(keys::kGold);
    p.level = PersistentStore::GetInt(keys::kLevel);
    p.score = PersistentStore::GetInt(keys::kScore);
    return p;
}
