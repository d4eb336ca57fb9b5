/*
 * Plays a fade when the first mouse button goes down or FadeToLevel is called; it loads no scene
 * itself.
 */
#include "core/LevelChanger.h"

#include <nlohmann/json.hpp>

REGISTER_COMPONENT(LevelChanger);

void LevelChanger::Start() { animator = engine::Animator::Load("LevelTransition/LevelChanger"); }

void LevelChanger::Update() {
    // Unscaled time keeps the fade moving while game time is slowed or stopped.
    if (animator) animator->Advance(engine::Time::unscaledDeltaTime);
    if (engine::Input::GetMouseButtonDown(0)) FadeOut();
}

// The level index is ignored.
void LevelChanger::FadeToLevel(int32_t) { FadeOut(); }

void LevelChanger::FadeOut() {
    if (animator) animator->SetTrigger("FadeOut");
}

void LevelChanger::DumpExtra(nlohmann::json& out) const {
    if (animator) out["fadeAlpha"] = animator->Get("alpha");
}
