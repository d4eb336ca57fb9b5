/*
 * Creates and maintains the child text meshes that form an outline. Create runs once and returns
 * the list that its caller keeps; Follow is then called repeatedly with that list to mirror the
 * text and its sorting. Placement goes through screen space: Follow projects the text, shifts it
 * by Direction times Step, and projects back, so the outline's width is set in pixels and not in
 * world units.
 */
#include "visual/TextOutlineCopies.h"

engine::Vector2 TextOutlineCopies::Direction(int i) {
    static const engine::Vector2 d[kCount] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
    // Wraps any index, negative ones included: -1 gives 7, the up-left direction. Diagonals are
    // not normalised, so they reach about 1.41 steps.
    return d[((i % kCount) + kCount) % kCount];
}

float TextOutlineCopies::Step(const Settings& settings) {
    // One side over the limit is enough: with a limit of 1024, a 1280 by 720 screen counts as
    // large and turns a pixelSize of 1 into 2, provided resolutionDependant is set. Exactly 1024
    // does not count.
    bool large = engine::Screen::width > settings.doubleResolution || engine::Screen::height > settings.doubleResolution;
    return settings.resolutionDependant && large ? settings.pixelSize * 2.0f : settings.pixelSize;
}

std::vector<engine::GameObject*> TextOutlineCopies::Create(engine::Component& owner, engine::MeshRenderer* renderer,
                                                          bool castShadows) {
    std::vector<engine::GameObject*> copies;
    for (int i = 0; i < kCount; ++i) {
        engine::GameObject* child = engine::CreateGameObject("outline", owner.transform());
        // The list may end up shorter than kCount, which is why Follow loops over its actual size.
        if (!child) break;
        child->transform->localScale = {1, 1, 1};
        child->AddComponent<engine::TextMesh>();  // brings its MeshRenderer
        auto* r = child->GetComponent<engine::MeshRenderer>();
        // Each child gets its own clone, so changing a copy's material leaves the owner's alone.
        if (renderer && renderer->sharedMaterial) r->sharedMaterial = renderer->sharedMaterial->Clone();
        r->receiveShadows = false;
        r->castShadows = castShadows;
        if (renderer) {
            r->sortingLayerID = renderer->sortingLayerID;
            r->sortingLayerName = renderer->sortingLayerName;
        }
        copies.push_back(child);
    }
    return copies;
}

void TextOutlineCopies::Follow(const Settings& settings, engine::TextMesh& text, engine::MeshRenderer* renderer,
                               const std::vector<engine::GameObject*>& copies) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vector3 p = camera->WorldToScreenPoint(text.transform()->position());
    engine::Color color = settings.outlineColor;
    // The outline colour's own alpha is replaced: text at 0.5 gives an outline at 0.25.
    color.a = text.color.a * text.color.a;  // fades faster than the text, so a fading label leaves no ring behind
    const float step = Step(settings);
    for (size_t i = 0; i < copies.size(); ++i) {
        auto* copy = copies[i]->GetComponent<engine::TextMesh>();
        if (!copy) continue;
        // Copied on every call, so changes to the text or its style reach the outline without any
        // notification.
        copy->text = text.text;
        copy->alignment = text.alignment;
        copy->anchor = text.anchor;
        copy->characterSize = text.characterSize;
        copy->font = text.font;
        copy->fontSize = text.fontSize;
        copy->fontStyle = text.fontStyle;
        copy->richText = text.richText;
        copy->tabSize = text.tabSize;
        copy->lineSpacing = text.lineSpacing;
        copy->offsetZ = text.offsetZ;
        copy->color = color;
        engine::Vector2 d = Direction(static_cast<int>(i)) * step;
        // Keeping p.z puts the copy at the text's own depth, where the pixel offset converts back
        // correctly.
        copies[i]->transform->SetPosition(camera->ScreenToWorldPoint({p.x + d.x, p.y + d.y, p.z}));
        if (auto* r = copies[i]->GetComponent<engine::MeshRenderer>(); r && renderer) {
            r->sortingLayerID = renderer->sortingLayerID;
            r->sortingLayerName = renderer->sortingLayerName;
            // Beneath the text even where both sit at one distance from the camera.
            r->sortingOrder = renderer->sortingOrder - 1;
        }
    }
}
