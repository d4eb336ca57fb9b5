#pragma once
#include <vector>

#include "engine/Engine.h"
#include "visual/TextOutlineCopies.h"

// TextOutline's older twin: the same eight copies, which keep casting
// shadows, and no way to remove them.
//
// Scene settings: as TextOutline.
class TextOutline1 : public engine::Component {
public:
    float pixelSize = 1.0f;
    engine::Color outlineColor = engine::Color::Black();
    bool resolutionDependant = false;
    int doubleResolution = 1024;

    engine::TextMesh* textMesh = nullptr;
    engine::MeshRenderer* meshRenderer = nullptr;

    void Deserialize(const engine::Settings& s) override;
    void Start() override;
    void LateUpdate() override;

    const std::vector<engine::GameObject*>& copies() const { return copies_; }

private:
    std::vector<engine::GameObject*> copies_;
};
