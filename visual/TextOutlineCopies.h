#pragma once
#include <vector>

#include "engine/Engine.h"

// What TextOutline and TextOutline1 share: eight child text meshes around a
// world-space text, kept one screen-pixel step away from it in the eight
// compass directions.
class TextOutlineCopies {
public:
    struct Settings {
        float pixelSize = 1.0f;
        engine::Color outlineColor = engine::Color::Black();
        bool resolutionDependant = false;
        int doubleResolution = 1024;
    };

    static constexpr int kCount = 8;
    // The screen direction of copy i: up, then clockwise.
    static engine::Vector2 Direction(int i);
    // The step in screen pixels (doubled on screens larger than doubleResolution).
    static float Step(const Settings& settings);

    // Makes the eight "outline" children of `owner` (whose text mesh and renderer
    // are `text` and `renderer`), with copies of the renderer's material.
    static std::vector<engine::GameObject*> Create(engine::Component& owner, engine::MeshRenderer* renderer,
                                                   bool castShadows);
    // Copies the text into the children and places them around it.
    static void Follow(const Settings& settings, engine::TextMesh& text, engine::MeshRenderer* renderer,
                       const std::vector<engine::GameObject*>& copies);
};
