#pragma once
#include <vector>

#include "engine/Engine.h"
#include "visual/TextOutlineCopies.h"

// An outline for the world-space text mesh on this object (city names on the
// map, texts over the sea): eight copies in the outline colour, a pixel step
// around it on screen, casting no shadows. dead() takes it away for good.
//
// Scene settings: "pixelSize" (default 1), "outlineColor" (default opaque
// black), "resolutionDependant" (default false), "doubleResolution" (default 1024).
class TextOutline : public engine::Component {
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
    // Removes the copies, then this component.
    void dead();

    const std::vector<engine::GameObject*>& copies() const { return copies_; }

private:
    bool isDead = false;
    std::vector<engine::GameObject*> copies_;
};
