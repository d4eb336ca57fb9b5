/*
 * Connects optional scene widgets by their paths. Start fills the list, subscribes to the button,
 * toggle and slider, and shows the initial values. The toggle and slider listeners then update
 * shared fields from which ShowValues rewrites one label, while Update separately times the
 * particle bursts.
 */
#include "dev/GalleryDemo.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/render/ParticleBurst.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine {

REGISTER_COMPONENT(GalleryDemo);

namespace {
// An empty path means the part is not wanted and gives nullptr silently; a path without a usable T
// also logs a warning. Callers test the result, so a scene with only some of the parts still runs.
template <class T> T* Get(const std::string& path) {
    if (path.empty()) return nullptr;
    GameObject* go = GameObject::Find(path);
    T* c = go ? go->GetComponent<T>() : nullptr;
    if (!c) Log::Warning("GalleryDemo: nothing usable at \"" + path + "\"");
    return c;
}

// The colours the button cycles the picture through.
const Color kCycle[] = {{0.95f, 0.55f, 0.10f, 1}, {0.20f, 0.75f, 0.35f, 1}, {0.60f, 0.30f, 0.85f, 1}};
}  // namespace

void GalleryDemo::Start() {
    if (auto* content = GameObject::Find(listContent); content && !listItem.empty())
        for (int i = 1; i <= listCount; ++i) {
            GameObject* item = Instantiate(listItem, content->transform);
            if (!item) break;
            item->name = "Item" + std::to_string(i);
            if (auto* t = item->GetComponentInChildren<Text>())
                t->SetText((i % 2 ? "Item " : "Строка ") + std::to_string(i));
        }
    if (auto* b = Get<Button>(button))
        b->onClick.AddListener([this] {
            ++clicks;
            if (auto* t = Get<Text>(label)) t->SetText("Clicked " + std::to_string(clicks) + " ×");
            // clicks was already raised, hence the minus one: click 1 takes colour 0, click 3
            // colour 2, and click 4 wraps back to 0.
            if (auto* img = Get<Image>(image)) img->SetColor(kCycle[(clicks - 1) % 3]);
        });
    if (auto* t = Get<Toggle>(toggle)) {
        // Copied before the first ShowValues, so the label starts with the toggle's own state
        // instead of the field's default.
        toggleOn_ = t->isOn;
        t->onValueChanged.AddListener([this](bool on) {
            toggleOn_ = on;
            ShowValues();
        });
    }
    if (auto* s = Get<Slider>(slider)) {
        sliderValue_ = s->value();
        s->onValueChanged.AddListener([this](float v) {
            sliderValue_ = v;
            ShowValues();
        });
    }
    ShowValues();
}

void GalleryDemo::ShowValues() {
    auto* t = Get<Text>(valueLabel);
    if (!t) return;
    char buf[96];
    std::snprintf(buf, sizeof buf, "Toggle: %s   Slider: %.2f", toggleOn_ ? "on" : "off", sliderValue_);
    t->SetText(buf);
}

void GalleryDemo::Update() {
    if (burstEvery <= 0 || burst.empty()) return;
    sinceBurst_ += Time::deltaTime;
    if (sinceBurst_ < burstEvery) return;
    // Starting again from zero drops the overshoot, so a long frame gives one burst and no
    // backlog.
    sinceBurst_ = 0;
    if (auto* p = Get<ParticleBurst>(burst)) p->Emit(burstCount);
}

void GalleryDemo::Deserialize(const Settings& s) {
    s.Read("button", button);
    s.Read("label", label);
    s.Read("image", image);
    s.Read("toggle", toggle);
    s.Read("slider", slider);
    s.Read("valueLabel", valueLabel);
    s.Read("listContent", listContent);
    s.Read("listItem", listItem);
    s.Read("listCount", listCount);
    s.Read("burst", burst);
    s.Read("burstEvery", burstEvery);
    s.Read("burstCount", burstCount);
}

}  // namespace engine
