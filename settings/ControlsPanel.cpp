/*
 * Builds the controls sub-panel in code and runs the rebinding of battle actions to keys and pad
 * buttons. Build creates the opener, the hidden panel and its rows, and ties the buttons to the
 * component's methods. Pressing a binding plate makes Wait record a slot and a frame; Update then
 * polls for input from a later frame and hands it to controls::Rebind. The slot in waiting_ is the
 * state they share, and whatever changes it calls Refresh, which redraws every caption from the
 * current bindings.
 */
#include "settings/ControlsPanel.h"

#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(ControlsPanel);

using engine::GameObject;
using engine::Vector2;

namespace {

// The colours the settings' painted panels use (their prefab's ink and plate captions).
const engine::Color kInk{0.23f, 0.14f, 0.06f, 1};
const engine::Color kPlateText{1, 0.97f, 0.90f, 1};
const engine::Color kDim{0.08f, 0.06f, 0.03f, 0.45f};

constexpr const char* kFrame = "Canvas/Sprites/panel_frame";
constexpr const char* kRibbon = "Canvas/Sprites/title_ribbon";
constexpr const char* kIcon = "Canvas/Sprites/ico_controls";
constexpr const char* kClose = "Canvas/Sprites/btn_close";
constexpr const char* kBindPlate = "Canvas/Sprites/btn_plate_blue";
constexpr const char* kDefaultsPlate = "Canvas/Sprites/btn_plate_ochre";

// An object under `parent`, placed from its parent's centre (canvas units, y up).
engine::RectTransform* Place(GameObject* go, Vector2 fromCentre, Vector2 size) {
    auto* r = go->AddComponent<engine::RectTransform>();
    // Both anchors meet in one point, so sizeDelta is the object's plain size and not a difference
    // from the parent's.
    r->anchorMin = r->anchorMax = {0.5f, 0.5f};
    r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = fromCentre;
    r->sizeDelta = size;
    return r;
}

engine::Image* Picture(engine::Transform* parent, const std::string& name, Vector2 at, Vector2 size,
                       const char* sprite, bool takesTouches) {
    GameObject* go = engine::CreateGameObject(name, parent);
    Place(go, at, size);
    auto* img = go->AddComponent<engine::Image>();
    img->SetSprite(sprite);
    img->raycastTarget = takesTouches;
    return img;
}

engine::Text* Label(engine::Transform* parent, const std::string& name, Vector2 at, Vector2 size, int fontSize,
                    engine::Color color, engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
    GameObject* go = engine::CreateGameObject(name, parent);
    Place(go, at, size);
    auto* t = go->AddComponent<engine::Text>();
    t->fontSize = fontSize;
    t->fontStyle = engine::FontStyle::Bold;
    t->alignment = align;
    t->wrap = false;
    t->bestFit = true;
    t->minSize = 14;
    t->raycastTarget = false;
    t->SetColor(color);
    return t;
}

// A painted plate with its caption inset from the plate's edge, as the reset question's buttons.
engine::Button* PlateButton(engine::Transform* parent, const std::string& name, Vector2 at, Vector2 size,
                            const char* sprite, engine::Text** caption) {
    engine::Image* img = Picture(parent, name, at, size, sprite, true);
    auto* b = img->gameObject->AddComponent<engine::Button>();
    b->targetGraphic = img;
    GameObject* txt = engine::CreateGameObject("Text", img->gameObject->transform);
    auto* r = txt->AddComponent<engine::RectTransform>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    // The anchors span the whole plate, so this is taken off its size: a 210 by 52 plate leaves
    // 174 by 38 for the caption.
    r->sizeDelta = {-36, -14};
    auto* t = txt->AddComponent<engine::Text>();
    t->fontSize = 24;
    t->fontStyle = engine::FontStyle::Bold;
    t->alignment = engine::TextAnchor::MiddleCenter;
    t->wrap = false;
    t->bestFit = true;
    t->minSize = 14;
    t->raycastTarget = false;
    t->SetColor(kPlateText);
    // The binding plates pass null here; Refresh finds their captions through CaptionOf instead.
    if (caption) *caption = t;
    return b;
}

// Relies on the child name "Text" that PlateButton gives its caption. A null button or a missing
// child gives null, which Refresh skips.
engine::Text* CaptionOf(engine::Button* b) {
    engine::Transform* t = b ? b->transform()->Find("Text") : nullptr;
    return t ? t->gameObject->GetComponent<engine::Text>() : nullptr;
}

// Read by row index beside controls::kActions, so both must list the actions in the same order,
// with one entry for each of the five rows.
const char* const kLabels[] = {"ControlTurnLeft", "ControlTurnRight", "ControlFire", "ControlView", "ControlPause"};

}  // namespace

// Returns null, with nothing created, when there is no settings panel to build under. The opener
// and the sub-panel become siblings under it, so hiding the sub-panel leaves the opener in place.
ControlsPanel* ControlsPanel::Build(engine::Transform* settings, const std::string& buttonSprite) {
    if (!settings) return nullptr;
    // The opener sits centred below the settings' four buttons, in their look: a plank with its icon.
    GameObject* open = engine::CreateGameObject("btnControls", settings);
    Place(open, {0, -192}, {404, 84});
    auto* openImage = open->AddComponent<engine::Image>();
    if (!buttonSprite.empty()) openImage->SetSprite(buttonSprite);
    auto* opener = open->AddComponent<engine::Button>();
    opener->targetGraphic = openImage;
    {
        GameObject* icon = engine::CreateGameObject("icon", open->transform);
        auto* r = icon->AddComponent<engine::RectTransform>();
        r->anchorMin = r->anchorMax = {0, 0.5f};
        r->pivot = {0, 0.5f};
        r->anchoredPosition = {18, -2};
        r->sizeDelta = {58, 58};
        auto* img = icon->AddComponent<engine::Image>();
        img->SetSprite(kIcon);
        img->raycastTarget = false;
    }
    GameObject* openTextGo = engine::CreateGameObject("Text", open->transform);
    {
        auto* r = openTextGo->AddComponent<engine::RectTransform>();
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 1};
        // The caption is 404 - 108 = 296 wide and moved 42 to the right, which keeps it clear of
        // the icon at the plank's left end.
        r->anchoredPosition = {42, -2};
        r->sizeDelta = {-108, -16};
    }
    auto* openText = openTextGo->AddComponent<engine::Text>();
    openText->fontSize = 23;
    openText->fontStyle = engine::FontStyle::Bold;
    openText->alignment = engine::TextAnchor::MiddleCenter;
    openText->wrap = false;
    openText->bestFit = true;
    openText->minSize = 16;
    openText->raycastTarget = false;
    openText->SetColor({0.16f, 0.10f, 0.05f, 1});

    // The sub-panel: a dimmed cover over the settings (it takes the touches meant for
    // them) and a painted frame with a title ribbon and the round close button, as Audio's.
    GameObject* panel = engine::CreateGameObject(kName, settings);
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    // On stretched anchors this is added to the parent's size, so the cover is 1400 wider and 900
    // taller than the panel it lies on.
    rect->sizeDelta = {1400, 900};
    auto* canvas = panel->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 11;
    canvas->overrideSorting = true;
    // Only the canvas is off; the object stays active, and Open and Close switch this same flag
    // through PanelSwitch.
    canvas->enabled = false;
    auto* back = panel->AddComponent<engine::Image>();
    back->SetColor(kDim);
    auto* self = panel->AddComponent<ControlsPanel>();
    self->btnControls = opener;
    self->opener_ = openText;
    engine::Transform* t = panel->transform;
    Picture(t, "Frame", {0, -10}, {820, 520}, kFrame, true);
    engine::Image* ribbon = Picture(t, "imgTitle", {0, 208}, {400, 80}, kRibbon, false);
    Picture(ribbon->gameObject->transform, "icon", {-142, 4}, {56, 56}, kIcon, false);
    // Placed from the ribbon's centre, as its parent is the ribbon, so icon and title move along
    // with it.
    self->title_ = Label(ribbon->gameObject->transform, "txtTitle", {24, 3}, {270, 56}, 28, kInk);
    self->keysHeader_ = Label(t, "txtKeys", {60, 140}, {220, 34}, 22, kInk);
    self->padHeader_ = Label(t, "txtPad", {290, 140}, {220, 34}, 22, kInk);
    for (size_t i = 0; i < self->rows_.size(); ++i) {
        Row& row = self->rows_[i];
        row.action = controls::kActions[i];
        // Rows run 88, 32, -24, -80, -136. With plates 52 high the last one ends at -162, just
        // above the Defaults plate's top at -164, so another row would need a new layout.
        const float y = 88.0f - 56.0f * static_cast<float>(i);
        const std::string n = std::to_string(i + 1);
        row.label = Label(t, "txtAction" + n, {-230, y}, {300, 46}, 22, kInk, engine::TextAnchor::MiddleLeft);
        row.key = PlateButton(t, "btnKey" + n, {60, y}, {210, 52}, kBindPlate, nullptr);
        row.pad = PlateButton(t, "btnPad" + n, {290, y}, {210, 52}, kBindPlate, nullptr);
    }
    engine::Button* defaults = PlateButton(t, "btnDefaults", {0, -200}, {300, 72}, kDefaultsPlate, &self->defaults_);
    // Drawn last, so it sits over the frame's corner as on every other panel.
    engine::Image* closeImage = Picture(t, "btnClose", {360, 190}, {72, 72}, kClose, true);
    auto* close = closeImage->gameObject->AddComponent<engine::Button>();
    close->targetGraphic = closeImage;

    // The handlers hold a bare pointer to the component. The opener is outside the sub-panel, so
    // the sub-panel must live as long as the opener can be pressed.
    opener->onClick.AddListener([self] { self->Open(); });
    defaults->onClick.AddListener([self] { self->Defaults(); });
    close->onClick.AddListener([self] { self->Close(); });
    for (size_t i = 0; i < self->rows_.size(); ++i) {
        // Even slots are keys and odd ones pad buttons: row 2 has slots 4 and 5. Update takes the
        // slot apart by the same rule.
        const int slot = static_cast<int>(i) * 2;
        self->rows_[i].key->onClick.AddListener([self, slot] { self->Wait(slot); });
        self->rows_[i].pad->onClick.AddListener([self, slot] { self->Wait(slot + 1); });
    }
    return self;
}

std::string ControlsPanel::Word(const char* key) const { return loc_.TextOr(TextTables::UI, key, ""); }

void ControlsPanel::Start() {
    // The word table has to be read before Refresh, which takes its titles and labels from it.
    loc_.ReadLangfile();
    Refresh();
}

// Redraws all rows and not just the changed one, because a rebind can take an input away from
// another action. At most one plate shows the prompt, the one whose slot equals waiting_.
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
    // Update keeps running behind the disabled canvas, so a wait left over here would bind the
    // next key pressed after closing.
    waiting_ = -1;
    PanelSwitch::Show(gameObject, false);
    Refresh();
}

void ControlsPanel::Defaults() {
    // Dropping the wait first makes Refresh show the restored binding on that plate and not the
    // prompt.
    waiting_ = -1;
    controls::ResetAll();
    Refresh();
}

// Pressing another plate during a wait simply moves the wait there, as the new slot replaces the
// old one.
void ControlsPanel::Wait(int slot) {
    waiting_ = slot;
    waitFrom_ = engine::Time::frameCount;
    Refresh();
}

// Update has already cleared waiting_ when it takes a back press, so the frame number is what
// still claims that press. Without it, a component asking later in the same frame could act on the
// press as well.
bool ControlsPanel::HoldsBackKey() const { return waiting_ >= 0 || backTakenAt_ == engine::Time::frameCount; }

void ControlsPanel::Update() {
    if (waiting_ < 0) return;
    // The key or button that pressed the plate can still count as down in this frame and would be
    // bound at once.
    if (engine::Time::frameCount == waitFrom_) return;  // the press that asked is not the answer
    // The back key (whichever device the wait is for) gives the wait up and leaves the panel open.
    for (const char* back : {"Escape", "AC Back", "Pad B"}) {
        // Tested before the scan below, so a wait never binds one of these inputs.
        if (!engine::Input::GetKeyDown(back)) continue;
        backTakenAt_ = engine::Time::frameCount;
        waiting_ = -1;
        Refresh();
        return;
    }
    // Slot 5 is odd, so the pad's names are scanned, and 5 / 2 gives row 2.
    const bool pad = waiting_ % 2 == 1;
    const auto& names = pad ? engine::Input::PadNames() : engine::Input::KeyNames();
    // Names are tried in list order; when several go down in one frame, the first one accepted
    // ends the wait.
    for (const std::string& n : names) {
        if (!engine::Input::GetKeyDown(n)) continue;
        const Row& row = rows_[static_cast<size_t>(waiting_ / 2)];
        // An empty answer means the input was bound; otherwise it holds the reason for the
        // refusal.
        const std::string why = controls::Rebind(row.action, n);
        // Return gives up the wait too; any other refusal is said once and the wait goes on.
        if (!why.empty() && n != "Return") {
            engine::Log::Info("controls: " + why);
            continue;
        }
        waiting_ = -1;
        Refresh();
        return;
    }
}
