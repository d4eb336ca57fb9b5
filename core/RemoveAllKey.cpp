/*
 * Wipes every stored key, language and progress included, on start.
 */
#include "core/RemoveAllKey.h"

REGISTER_COMPONENT(RemoveAllKey);

void RemoveAllKey::Start() { engine::PersistentStore::DeleteAll(); }
