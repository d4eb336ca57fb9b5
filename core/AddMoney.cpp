#include "core/AddMoney.h"

REGISTER_COMPONENT(AddMoney);

using engine::PersistentStore;

void AddMoney::Start() {
    PersistentStore::Batch batch;
    PersistentStore::SetInt("prefab_id", 1);
    PersistentStore::SetString("prefab1", "goEgyptBireme1");
    PersistentStore::SetString("prefab2", "goEgyptTriera1");
    PersistentStore::SetString("prefab3", "goEgyptPentera1");
    PersistentStore::SetInt("gold", 25000);
    PersistentStore::SetInt("silver", 2000000);
    PersistentStore::SetInt("level", 500);
    PersistentStore::SetInt("score", 250250);
    PersistentStore::SetInt("iron", 100);
    PersistentStore::SetInt("lead", 100);
    PersistentStore::SetInt("glass", 100);
}
