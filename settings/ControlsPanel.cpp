#include "settings/ControlsPanel.h"

#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(ControlsPanel);

using engine::GameObject;
using engine::Vector2;

namespace {

const engine::Color kInk{0.23f, 0.14f, 0.06f, 1};
const engine::Color kCream{0.97f, 0.92f, 0.80f, 1};
const engine::Color kBlue{0.12f, 0.22f, 0.40f, 1};
const engine::Color kLight{1, 0.97f, 0.88f, 1};

// An object under `parent`, placed from its parent's top centre (canvas units, y down).
engine::RectTransform* Place(GameObject* go, Vector2 centreFromTop, Vector2 size) {
    auto* r = go->AddComponent<engine::RectTransform>();
    r->anchorMin = r->anchorMax = {0.5f, 1.0f};
    r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = {centreFromTop.x, -centreFromTop.y};
    r->sizeDelta = size;
    return r;
}

engine::Text* Label(engine::Transform* parent, const std::string& name, Vector2 at, Vector2 size, int fontSize,
                    engine::Color color, engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    GameObject* go = engine::CreateGameObject(name, parent);
    Place(go, at, size);
    auto* t = go->AddComponent<engine::Text>();
    t->fontSize = fontSize;
    t->alignment = align;
    t->wrap = false;
    t->bestFit = true;
    t->minSize = 12;
    t->SetColor(color);
    return t;
}

engine::Button* PlainButton(engine::Transform* parent, const std::string& name, Vector2 at, Vector2 size,
                            engine::Text** caption) {
    GameObject* go = engine::CreateGameObject(name, parent);
    Place(go, at, size);
    auto* img = go->AddComponent<engine::Image>();
    img->SetColor(kBlue);
    auto* b = go->AddComponent<engine::Button>();
    b->targetGraphic = img;
    GameObject* txt = engine::CreateGameObject("Text", go->transform);
    auto* r = txt->AddComponent<engine::RectTransform>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {-16, -8};
    auto* t = txt->AddComponent<engine::Text>();
    t->fontSize = 22;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->wrap = false;
    t->bestFit = true;
    t->minSize = 12;
    t->SetColor(kLight);
    if (caption) *caption = t;
    return b;
}

engine::Text* CaptionOf(engine::Button* b) {
    engine::Transform* t = b ? b->transform()->Find("Text") : nullptr;
    return t ? t->gameObject->GetComponent<engine::Text>() : nullptr;
}

const char* const kLabels[] = {"ControlTurnLeft", "ControlTurnRight", "ControlFire", "ControlView", "ControlPause"};

}  // namespace

ControlsPanel* ControlsPanel::Build(engine::Transform* settings, const std::string& buttonSprite) {
    if (!settings) return nullptr;
    // The opener sits centred below the settings' four buttons, in their look.
    GameObject* open = engine::CreateGameObject("btnControls", settings);
    Place(open, {0, 462}, {360, 70});
    auto* openImage = open->AddComponent<engine::Image>();
    if (!buttonSprite.empty()) openImage->SetSprite(buttonSprite);
    auto* opener = open->AddComponent<engine::Button>();
    opener->targetGraphic = openImage;
    engine::Text* openText = Label(open->transform, "Text", {0, 0}, {300, 60}, 26, kInk);
    openText->fontStyle = engine::FontStyle::Bold;
    openText->GetComponent<engine::RectTransform>()->anchorMin = {0.5f, 0.5f};
    openText->GetComponent<engine::RectTransform>()->anchorMax = {0.5f, 0.5f};
    openText->GetComponent<engine::RectTransform>()->anchoredPosition = {20, 0};

    GameObject* panel = engine::CreateGameObject(kName, settings);
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {-60, -100};  // inside the settings' frame, under its title
    auto* canvas = panel->AddComponent<engine::Canvas>();
    canvas->enabled = false;
    auto* back = panel->AddComponent<engine::Image>();
    back->SetColor(kCream);  // covers the settings' buttons and takes the touches meant for them
    auto* self = panel->AddComponent<ControlsPanel>();
    self->btnControls = opener;
    self->opener_ = openText;
    engine::Transform* t = panel->transform;
    self->title_ = Label(t, "txtTitle", {0, 30}, {500, 40}, 28, kInk);
    self->keysHeader_ = Label(t, "txtKeys", {80, 74}, {220, 30}, 22, kInk);
    self->padHeader_ = Label(t, "txtPad", {300, 74}, {200, 30}, 22, kInk);
    for (size_t i = 0; i < self->rows_.size(); ++i) {
        Row& row = self->rows_[i];
        row.action = controls::kActions[i];
        const float y = 114.0f + 52.0f * static_cast<float>(i);
        const std::string n = std::to_string(i + 1);
        row.label = Label(t, "txtAction" + n, {-230, y}, {300, 42}, 22, kInk, engine::TextAnchor::MiddleLeft);
        row.key = PlainButton(t, "btnKey" + n, {80, y}, {200, 42}, nullptr);
        row.pad = PlainButton(t, "btnPad" + n, {300, y}, {200, 42}, nullptr);
    }
    engine::Button* defaults = PlainButton(t, "btnDefaults", {0, 392}, {280, 46}, &self->defaults_);
    engine::Text* closeText = nullptr;
    engine::Button* close = PlainButton(t, "btnClose", {360, 30}, {50, 42}, &closeText);
    closeText->SetText("X");

    opener->onClick.AddListener([self] { self->Open(); });
    defaults->onClick.AddListener([self] { self->Defaults(); });
    close->onClick.AddListener([self] { self->Close(); });
    for (size_t i = 0; i < self->rows_.size(); ++i) {
        const int slot = static_cast<int>(i) * 2;
        self->rows_[i].key->onClick.AddListener([self, slot] { self->Wait(slot); });
        self->rows_[i].pad->onClick.AddListener([self, slot] { self->Wait(slot + 1); });
    }
    return self;
}

std::string ControlsPanel::Word(const char* key) const { return loc_.TextOr(TextTables::UI, key, ""); }

void ControlsPanel::Start() {
    loc_.ReadLangfile();
    Refresh();
}

void ControlsPanel::Refresh() {
    if (opener_) opener_->SetText(Word("ControlsTitle"));
    if (title_) title_->SetText(Word("ControlsTitle"));
    if (keysHeader_) keysHeader_->SetText(Word("ControlsKeys"));
    if (padHeader_) padHeader_->SetText(Word("ControlsPad"));
    if (defaults_) defaults_->SetText(Word("ControlsDefaults"));
    for (size_t i = 0; i < rows_.size(); ++i) {
        Row& row = rows_[i];
        if (row.label) row.label->SetText(Word(kLabels[i]));
        const std::string waitText = Word("ControlsPress");
        if (auto* k = CaptionOf(row.key))
            k->SetText(waiting_ == static_cast<int>(i) * 2 ? waitText : controls::Label(controls::Key(row.action)));
        if (auto* p = CaptionOf(row.pad))
            p->SetText(waiting_ == static_cast<int>(i) * 2 + 1 ? waitText : controls::Label(controls::Pad(row.action)));
    }
}

void ControlsPanel::Open() {
    waiting_ = -1;
    PanelSwitch::Show(gameObject, true);
    Refresh();
}

void ControlsPanel::Close() {
    waiting_ = -1;
    PanelSwitch::Show(gameObject, false);
    Refresh();
}

void ControlsPanel::Defaults() {
    waiting_ = -1;
    controls::ResetAll();
    Refresh();
}

void ControlsPanel::Wait(int slot) {
    waiting_ = slot;
    waitFrom_ = engine::Time::frameCount;
    Refresh();
}

void ControlsPanel::Update() {
    if (waiting_ < 0) return;
    if (engine::Time::frameCount == waitFrom_) return;  // the press that asked is not the answer
    const bool pad = waiting_ % 2 == 1;
    const auto& names = pad ? engine::Input::PadNames() : engine::Input::KeyNames();
    for (const std::string& n : names) {
        if (!engine::Input::GetKeyDown(n)) continue;
        const Row& row = rows_[static_cast<size_t>(waiting_ / 2)];
        const std::string why = controls::Rebind(row.action, n);
        // Escape, Return or B give up the wait; any other refusal is said once and the wait goes on.
        if (!why.empty() && n != "Escape" && n != "Return" && n != "Pad B") {
            engine::Log::Info("controls: " + why);
            continue;
        }
        waiting_ = -1;
        Refresh();
        return;
    }
}
