/*
 * Writes a fixed speed vector into the material once at start; without a renderer it logs a
 * warning and changes nothing.
 */
#include "ocean/WaveSpeed.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"

REGISTER_COMPONENT(WaveSpeed);

void WaveSpeed::Start() {
    auto* renderer = GetComponent<engine::Renderer>();
    if (!renderer) {
        engine::Log::Warning("WaveSpeed on \"" + gameObject->name + "\" has no renderer to set");
        return;
    }
    renderer->material()->SetVector(kPropertyName, Speeds());
}
