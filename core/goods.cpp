/*
 * Ties each goods key to its counter by position; Get and FromStore both go through Field.
 */
#include "core/goods.h"

#include "core/StoreKeys.h"
#include "engine/store/PersistentStore.h"

const std::array<const char*, 21>& goods::Keys() { return keys::kGoods; }

int32_t* goods::Field(const std::string& key) {
    // Must follow the order of keys::kGoods exactly, or counts land in the wrong goods: "copper"
    // is index 2 in both.
    int32_t* fields[21] = {&iron, &lead, &copper, &stone, &grain, &purple, &fish, &wood, &brick, &amphore, &textile,
                           &salt, &marble, &dates, &incense, &spices, &wine, &olive, &oliveoil, &grapes, &glass};
    for (size_t i = 0; i < Keys().size(); ++i)
        if (key == Keys()[i]) return fields[i];
    return nullptr;
}

int32_t goods::Get(const std::string& key) const {
    int32_t* f = const_cast<goods*>(this)->Field(key);
    return f ? *f : 0;
}

goods goods::FromStore() {
    goods g;
    for (const char* k : Keys()) *g.Field(k) = engine::PersistentStore::GetInt(k);
    return g;
}
