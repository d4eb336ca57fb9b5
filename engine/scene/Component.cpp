/*
 * Hands delayed calls to the scene's timers under this component, so gameObject must be set.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Scene.h"

namespace engine {

void Component::Invoke(std::function<void()> fn, float delay) {
    gameObject->scene()->AddTimer(this, std::move(fn), delay);
}

void Component::CancelInvoke() { gameObject->scene()->CancelTimers(this); }

}  // namespace engine
