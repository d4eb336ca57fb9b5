/*
 * Builds a one-line text object as a child of a panel and rewrites it when the last used input
 * device changes. Attach creates the object and passes the kind and the text to the component;
 * Start reads the language file name that LineFor's word lookups depend on; Update calls LineFor
 * only for a new device.
 */
#include "core/ControlPrompt.h"

#include "core/Controls.h"

REGISTER_COMPONENT(ControlPrompt);

namespace {
constexpr const char* kSeparator = "   \xC2\xB7   ";  // a middle dot between prompts
}

ControlPrompt* ControlPrompt::Attach(engine::Transform* panel, Kind kind, bool inside) {
    if (!panel) return nullptr;
    engine::GameObject* go = engine::CreateGameObject("txtControlPrompt", panel);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 0};
    // The anchors stretch along the panel's bottom edge. Inside, the line's own bottom sits 6
    // units above that edge and the line is 40 narrower than the panel; outside, its top hangs 10
    // units below and it is 200 wider.
    rect->pivot = {0.5f, inside ? 0.0f : 1.0f};
    rect->anchoredPosition = {0, inside ? 6.0f : -10.0f};
    rect->sizeDelta = {inside ? -40.0f : 200.0f, 34};
    auto* text = go->AddComponent<engine::Text>();
    text->fontSize = 20;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->wrap = false;
    text->bestFit = true;
    text->minSize = 12;
    // It stands on the sea or the map: light, with a shadow.
    text->SetColor({1, 0.97f, 0.88f, 1});
    auto* shadow = go->AddComponent<engine::Shadow>();
    shadow->SetEffectColor({0, 0, 0, 0.9f});
    shadow->SetEffectDistance({2, -2});
    auto* prompt = go->AddComponent<ControlPrompt>();
    prompt->kind = kind;
    prompt->text = text;
    return prompt;
}

void ControlPrompt::Start() { loc_.ReadLangfile(); }

std::string ControlPrompt::LineFor(engine::Input::Device device) {
    using engine::Input;
    if (device == Input::Device::Touch) return "";
    const bool pad = device == Input::Device::Pad;
    // A word the table lacks becomes "", so the input names still appear.
    auto word = [&](const char* key) { return loc_.TextOr(TextTables::UI, key, ""); };
    if (kind == Kind::Panel)
        return std::string(pad ? "A" : "Return") + "  " + word("PromptSelect") + kSeparator + (pad ? "B" : "Escape") +
               "  " + word("PromptBack");
    using controls::Action;
    auto bound = [&](Action a) { return controls::Label(pad ? controls::Pad(a) : controls::Key(a)); };
    return word("ControlTurn") + "  " + bound(Action::TurnLeft) + " / " + bound(Action::TurnRight) + kSeparator +
           word("ControlFire") + "  " + bound(Action::Fire) + kSeparator + word("ControlView") + "  " +
           bound(Action::BowView) + kSeparator + word("ControlPause") + "  " + bound(Action::Pause);
}

void ControlPrompt::Update() {
    if (!text) return;
    const engine::Input::Device now = engine::Input::lastDevice();
    // drawn_ forces the first pass through, since shown_ starts as Touch and would otherwise match
    // a touch device.
    if (drawn_ && now == shown_) return;
    drawn_ = true;
    shown_ = now;
    text->SetText(LineFor(now));
}
