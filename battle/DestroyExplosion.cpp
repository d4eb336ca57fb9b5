/*
 * Schedules both removals at start, so no per-frame countdown is needed.
 */
#include "battle/DestroyExplosion.h"

REGISTER_COMPONENT(DestroyExplosion);

void DestroyExplosion::Start() {
    engine::Destroy(gameObject, 5.0f);
    engine::Destroy(transform()->root()->gameObject, 7.0f);
}
