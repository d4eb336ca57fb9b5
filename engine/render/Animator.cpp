/*
 * Loads named float values and triggers from JSON, then moves the values linearly towards the
 * targets of fired triggers. SetTrigger records a motion from the property's present value,
 * Advance carries it on by the frame time, and Get reads the result. Motions are keyed by
 * property, so a later trigger on the same property replaces the one under way.
 */
#include "engine/render/Animator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Settings.h"

namespace engine {

std::shared_ptr<Animator> Animator::Load(const std::string& path) {
    auto text = Resources::ReadFile(path + ".anim.json");
    if (!text) {
        Log::Error("missing animation \"" + path + "\"");
        return nullptr;
    }
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("broken animation file \"" + path + ".anim.json\"");
        return nullptr;
    }
    auto a = std::make_shared<Animator>();
    a->path_ = path;
    if (j.contains("properties") && j["properties"].is_object())
        for (auto& [k, v] : j["properties"].items())
            if (auto f = JsonFloat(v, k)) a->values_[k] = *f;
    if (j.contains("triggers") && j["triggers"].is_object())
        for (auto& [k, v] : j["triggers"].items()) {
            if (!v.is_object()) continue;
            Motion m;
            m.property = v.value("property", "");
            m.to = v.value("to", 0.0f);
            m.duration = v.value("duration", 0.0f);
            a->triggers_[k] = m;
        }
    return a;
}

void Animator::SetTrigger(const std::string& name) {
    auto it = triggers_.find(name);
    if (it == triggers_.end()) {
        Log::Warning("animation \"" + path_ + "\" has no trigger \"" + name + "\"");
        return;
    }
    lastTrigger_ = name;
    ++triggerCount_;
    const Motion& m = it->second;
    // Starting from the current value avoids a jump: a fade to 1 interrupted at 0.4 by a trigger
    // to 0 runs from 0.4 down to 0.
    running_[m.property] = {m.property, Get(m.property), m.to, m.duration, 0.0f};
    // Without a duration the target can be read at once; the next Advance only retires the entry.
    if (m.duration <= 0.0f) values_[m.property] = m.to;
}

void Animator::Advance(float dt) {
    for (auto it = running_.begin(); it != running_.end();) {
        Running& r = it->second;
        r.elapsed += dt;
        // With 0.5 s of 2 s elapsed t is 0.25, so a motion from 10 to 20 gives 12.5. The clamp
        // keeps a long frame from overshooting.
        float t = r.duration > 0.0f ? std::min(1.0f, r.elapsed / r.duration) : 1.0f;
        values_[r.property] = r.from + (r.to - r.from) * t;
        it = t >= 1.0f ? running_.erase(it) : std::next(it);
    }
}

float Animator::Get(const std::string& property) const {
    auto it = values_.find(property);
    return it == values_.end() ? 0.0f : it->second;
}

}  // namespace engine
