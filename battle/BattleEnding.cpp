#include "battle/BattleEnding.h"

#include "engine/Engine.h"

namespace {
constexpr const char* kHidden[] = {
    "CanvasUISceneBattle/Panel/ScrollViewBottom",
    "CanvasUISceneBattle/Panel/ScrollViewLeft",
    "CanvasUISceneBattle/Panel/ScrollViewRight",
};
bool g_frozen = false;
}  // namespace

void BattleEnding::Seen(bool victory, bool defeat) {
    if (done_) return;
    victory_ = victory_ || victory;
    defeat_ = defeat_ || defeat;
    started_ = started_ || victory || defeat;
}

bool BattleEnding::Due(float dt) {
    if (!started_ || done_) return false;
    left_ -= dt;
    if (left_ > 0) return false;
    left_ = 0;
    done_ = true;
    return true;
}

void BattleEnding::FreezeUnderPanel() {
    for (const char* path : kHidden)
        if (engine::GameObject* go = engine::GameObject::Find(path)) go->SetActive(false);
    engine::Time::timeScale = 0;
    g_frozen = true;
    // The pause panel's continue sets game time going; here it stops it again at once
    // (this listener comes after the panel's own).
    if (engine::GameObject* go = engine::GameObject::Find("CanvasUISceneBattle/CanvasPause/pPause/btnContinue"))
        if (auto* b = go->GetComponent<engine::Button>()) b->onClick.AddListener([] { HoldFrozen(); });
}

void BattleEnding::HoldFrozen() {
    // The pause panel's continue starts game time again; under the result panel it stays still.
    if (g_frozen) engine::Time::timeScale = 0;
}

void BattleEnding::Thaw() {
    if (!g_frozen) return;
    g_frozen = false;
    engine::Time::timeScale = 1;
}
