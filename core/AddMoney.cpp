/*
 * Overwrites fleet, purse, level, score and goods with fixed values each time the component
 * starts, whatever the store held before.
 */
#include "core/AddMoney.h"

#include "core/StoreKeys.h"

REGISTER_COMPONENT(AddMoney);

using engine::PersistentStore;

void AddMoney::Start() {
    PersistentStore::Batch batch;
    PersistentStore::SetInt(keys::kPrefabId, 1);
    PersistentStore::SetString(keys::kPrefab1, "goEgyptBireme1");
    PersistentStore::SetString(keys::kPrefab2, "goEgyptTriera1");
    PersistentStore::SetString(keys::kPrefab3, "goEgyptPentera1");
    PersistentStore::SetInt(keys::kGold, 25000);
    PersistentStore::SetInt(keys::kSilver, 2000000);
    // Level and score are stored separately and must agree: 250250 / 500 gives level 500, half way
    // to the next.
    PersistentStore::SetInt(keys::kLevel, 500);
    PersistentStore::SetInt(keys::kScore, 250250);
    PersistentStore::SetInt(keys::kIron, 100);
    PersistentStore::SetInt(keys::kLead, 100);
    PersistentStore::SetInt(keys::kGlass, 100);
}
