#pragma once
#include <memory>

#include "engine/Engine.h"
#include "engine/render/Animator.h"

// A full-screen fade that any touch starts; scene loads never wait for it.
class LevelChanger : public engine::Component {
public:
    std::shared_ptr<engine::Animator> animator;

    void Start() override;
    void Update() override;
    void FadeToLevel(int32_t levelIndex);
    void FadeToNextLevel() {}
    void OnFadeComplete() {}
    void DumpExtra(nlohmann::json& out) const override;

private:
    void FadeOut();
};
