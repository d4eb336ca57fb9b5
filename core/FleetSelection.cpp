/*
 * Keeps the stored fleet selection on a slot whose ship has a template in the content. MakeValid
 * returns a good selection without writing; otherwise it tries slots 1 to 3 in order and stores
 * the first that KnownShip accepts.
 */
#include "core/FleetSelection.h"

#include "core/StoreKeys.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/store/PersistentStore.h"

using engine::PersistentStore;

namespace FleetSelection {

bool KnownShip(const std::string& prefab) {
    return !prefab.empty() && engine::Resources::Find(kShipTemplates + prefab, ".prefab.json").has_value();
}

int MakeValid() {
    const int selected = PersistentStore::GetInt(keys::kPrefabId);
    if (selected >= 1 && selected <= 3 && KnownShip(PersistentStore::GetString(keys::ShipSlot(selected))))
        return selected;
    for (int n = 1; n <= 3; ++n) {
        if (!KnownShip(PersistentStore::GetString(keys::ShipSlot(n)))) continue;
        // Worked out before SetInt, which would make a missing key look present. The range is
        // tested before the slot is read. Example: selection 2 on an empty slot, with a known ship
        // in slot 1, logs "2, an empty slot" and stores 1.
        std::string was = !PersistentStore::HasKey(keys::kPrefabId) ? "missing"
                          : selected < 1 || selected > 3           ? std::to_string(selected) + ", no fleet slot"
                          : PersistentStore::GetString(keys::ShipSlot(selected)).empty()
                              ? std::to_string(selected) + ", an empty slot"
                              : std::to_string(selected) + ", a ship without a template (" +
                                    engine::LogValue(PersistentStore::GetString(keys::ShipSlot(selected))) + ")";
        engine::Log::Warning("fleet: the selected ship was " + was + "; selected slot " + std::to_string(n) + " (" +
                             engine::LogValue(PersistentStore::GetString(keys::ShipSlot(n))) + ")");
        PersistentStore::SetInt(keys::kPrefabId, n);
        return n;
    }
    return 0;
}

}  // namespace FleetSelection
