/*
 * Ties the shared outline copies to one text mesh: Start creates them with shadow casting on, and
 * LateUpdate passes the current fields to Follow, so changed settings show at its next run.
 */
#include "visual/TextOutline1.h"

REGISTER_COMPONENT(TextOutline1);

void TextOutline1::Deserialize(const engine::Settings& s) {
    s.Read("pixelSize", pixelSize);
    s.Read("outlineColor", outlineColor);
    s.Read("resolutionDependant", resolutionDependant);
    s.Read("doubleResolution", doubleResolution);
}

void TextOutline1::Start() {
    textMesh = GetComponent<engine::TextMesh>();
    meshRenderer = GetComponent<engine::MeshRenderer>();
    copies_ = TextOutlineCopies::Create(*this, meshRenderer, true);
}

void TextOutline1::LateUpdate() {
    // Without a text mesh, the copies made in Start are left as created.
    if (!textMesh) return;
    TextOutlineCopies::Follow({pixelSize, outlineColor, resolutionDependant, doubleResolution}, *textMesh, meshRenderer,
                              copies_);
}
