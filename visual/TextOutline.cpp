/*
 * Ties the shared outline copies to one text mesh: Start creates them, LateUpdate refreshes them
 * from the current settings, and dead() ends both. This component keeps the list of copies and
 * destroys them itself.
 */
#include "visual/TextOutline.h"

REGISTER_COMPONENT(TextOutline);

void TextOutline::Deserialize(const engine::Settings& s) {
    s.Read("pixelSize", pixelSize);
    s.Read("outlineColor", outlineColor);
    s.Read("resolutionDependant", resolutionDependant);
    s.Read("doubleResolution", doubleResolution);
}

void TextOutline::Start() {
    textMesh = GetComponent<engine::TextMesh>();
    meshRenderer = GetComponent<engine::MeshRenderer>();
    copies_ = TextOutlineCopies::Create(*this, meshRenderer, false);
}

void TextOutline::LateUpdate() {
    if (isDead || !textMesh) return;
    TextOutlineCopies::Follow({pixelSize, outlineColor, resolutionDependant, doubleResolution}, *textMesh, meshRenderer,
                              copies_);
}

void TextOutline::dead() {
    // Set first so that a later LateUpdate does not touch the destroyed copies.
    isDead = true;
    for (engine::GameObject* copy : copies_) engine::Destroy(copy);
    copies_.clear();
    engine::Destroy(this);
}
