#include "engine/ui/KeyFocus.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Context.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/UIDrawList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneDump.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace engine {

REGISTER_SERVICE(KeyFocus, ServiceRank::Events + 10);  // after the pointers are routed

namespace {

// Held, a direction moves once, then again after kFirstRepeat, then every kRepeat (real seconds: the pause stops time).
constexpr float kFirstRepeat = 0.4f, kRepeat = 0.15f;
// How big a world object's frame is, in pixels.
constexpr float kWorldFrame = 72.0f;

const char* const kUp[] = {"Up", "Pad DPad Up", "Pad Left Stick Up"};
const char* const kDown[] = {"Down", "Pad DPad Down", "Pad Left Stick Down"};
const char* const kLeft[] = {"Left", "Pad DPad Left", "Pad Left Stick Left"};
const char* const kRight[] = {"Right", "Pad DPad Right", "Pad Left Stick Right"};
const char* const kConfirm[] = {"Return", "Pad A"};

struct Target {
    GameObject* object;
    Selectable* control;  // nullptr for a world object
    ScrollRect* scroll;   // the scroll view it sits in, if any
    Rect rect;            // on screen, pixels, origin bottom left
};

struct State {
    GameObject* focused = nullptr;
    Canvas* layer = nullptr;  // the canvas whose controls the focus moves over
    bool shown = false;
    Rect rect;
    int revealFrames = 0;
    int settleFrames = 0;
    bool ownTap = false;  // the tap this focus made on a world object, seen in the next frame  // a panel just on top fills its lists in its first frames: its main button may come late  // frames left to keep a control reached in a scroll view in sight (layout settles)
    Vector2 held{0, 0};  // the direction held, and how long
    double heldFor = 0, nextRepeat = 0;
    std::map<const Canvas*, GameObject*> left;  // where the focus was on each layer it left
    std::vector<std::string> worldTags;
};

// Which button is a panel's main one: the game's content, kept for the process.
struct Mains {
    std::map<std::string, std::vector<std::string>> byCanvas;
};

State& S() { return Context::Get().State<State>(); }
Mains& M() { return Context::Get().Kept<Mains>(); }

template <size_t N> bool AnyDown(const char* const (&keys)[N]) {
    return std::any_of(std::begin(keys), std::end(keys), [](const char* k) { return Input::GetKeyDown(k); });
}
template <size_t N> bool AnyHeld(const char* const (&keys)[N]) {
    return std::any_of(std::begin(keys), std::end(keys), [](const char* k) { return Input::GetKey(k); });
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// The controls that can take the focus, by their own canvas, and the world objects.
struct Layers {
    std::vector<std::pair<Canvas*, std::vector<Target>>> canvases;  // in hierarchy order
    std::vector<Target> world;
};

Layers Collect(Scene& scene) {
    Layers out;
    const Rect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    for (GameObject* go : scene.AllObjectsInHierarchyOrder()) {
        if (!go->activeInHierarchy()) continue;
        auto* control = go->GetComponent<Selectable>();
        if (!control || !control->IsInteractable()) continue;
        Canvas* canvas = go->GetComponentInParent<Canvas>();
        if (!canvas || !canvas->keyFocus) continue;
        const Rect r = RectTransform::ScreenRectOf(go);
        if (r.width <= 0 || r.height <= 0) continue;
        // In a scroll view it may lie outside the viewport (it is scrolled to);
        // else what is off the screen is not there for the player.
        ScrollRect* scroll = nullptr;
        for (Transform* t = go->transform->parent(); t && !scroll; t = t->parent()) {
            if (t->gameObject->GetComponent<Canvas>() == canvas) break;
            if (auto* s = t->gameObject->GetComponent<ScrollRect>(); s && s->isActiveAndEnabled()) scroll = s;
        }
        if (!scroll && !Overlaps(r, screen)) continue;
        auto it = std::find_if(out.canvases.begin(), out.canvases.end(), [&](auto& p) { return p.first == canvas; });
        if (it == out.canvases.end()) {
            out.canvases.push_back({canvas, {}});
            it = std::prev(out.canvases.end());
        }
        it->second.push_back({go, control, scroll, r});
    }
    Camera* cam = Camera::main();
    if (!cam) return out;
    for (const std::string& tag : S().worldTags)
        for (GameObject* go : GameObject::FindGameObjectsWithTag(tag)) {
            const Vector3 p = cam->WorldToScreenPoint(go->transform->position());
            if (p.z <= 0 || !screen.Contains({p.x, p.y})) continue;
            out.world.push_back({go, nullptr, nullptr,
                                 {p.x - kWorldFrame / 2, p.y - kWorldFrame / 2, kWorldFrame, kWorldFrame}});
        }
    return out;
}

// Reading order: rows from the top (a few pixels make one row), then left to right.
bool Before(const Target& a, const Target& b) {
    const float ay = a.rect.center().y, by = b.rect.center().y;
    if (std::fabs(ay - by) > 8.0f) return ay > by;
    return a.rect.center().x < b.rect.center().x;
}

GameObject* MainOf(Canvas* canvas, const std::vector<Target>& targets) {
    auto pref = M().byCanvas.find(canvas->gameObject->name);
    if (pref != M().byCanvas.end())
        for (const std::string& name : pref->second)
            for (const Target& t : targets)
                if (t.object->name == name) return t.object;
    const Target* best = nullptr;
    for (const Target& t : targets)
        if (t.control && t.object->name != "btnClose" && (!best || Before(t, *best))) best = &t;
    if (!best)
        for (const Target& t : targets)
            if (!best || Before(t, *best)) best = &t;
    return best ? best->object : nullptr;
}

// The nearest target the way `dir` points, favouring those in line with it.
const Target* Next(const std::vector<Target>& targets, const Target& from, Vector2 dir) {
    const Vector2 c = from.rect.center();
    // Up and down keep to a column when one goes on that way (a list beside a
    // detail view): what overlaps the focus across the way comes first.
    const auto inColumn = [&](const Target& t) {
        return dir.x == 0 && t.rect.x < from.rect.xMax() && from.rect.x < t.rect.xMax();
    };
    bool column = false;
    for (const Target& t : targets) {
        const Vector2 v = t.rect.center() - c;
        if (t.object != from.object && v.x * dir.x + v.y * dir.y >= 1.0f && inColumn(t)) column = true;
    }
    // At the end of a scrolled list up and down stop there, not on what lies beside the list.
    if (!column && dir.x == 0 && from.scroll) return nullptr;
    const Target* best = nullptr;
    float bestScore = 0;
    for (const Target& t : targets) {
        if (t.object == from.object || (column && !inColumn(t))) continue;
        const Vector2 v = t.rect.center() - c;
        const float along = v.x * dir.x + v.y * dir.y;
        if (along < 1.0f) continue;
        const float across = std::fabs(v.x * dir.y - v.y * dir.x);
        // Distance along the way counts thirteen times over distance across (squared):
        // the next in line wins, yet an object off at an angle is still reached.
        const float score = 13.0f * along * along + across * across;
        if (!best || score < bestScore) {
            best = &t;
            bestScore = score;
        }
    }
    return best;
}

Vector2 HeldDirection() {
    if (AnyHeld(kUp)) return {0, 1};
    if (AnyHeld(kDown)) return {0, -1};
    if (AnyHeld(kLeft)) return {-1, 0};
    if (AnyHeld(kRight)) return {1, 0};
    return {0, 0};
}

}  // namespace

KeyFocus::KeyFocus(Runtime& runtime) : runtime_(runtime) {
    // Dumps name the focused object and whether its frame shows.
    SceneDump::addExtra = [](nlohmann::json& j) {
        GameObject* f = Focused();
        j["focus"] = f ? nlohmann::json(f->Path()) : nlohmann::json();
        j["focusShown"] = FrameShown();
    };
}

void KeyFocus::SceneUnloading(Scene&) {
    State& s = S();
    s.focused = nullptr;
    s.layer = nullptr;
    s.left.clear();
    s.worldTags.clear();
}

// The focused object when it is still in the scene: between frames (a script's
// dump, a test) it may have been destroyed since the focus was last worked out.
GameObject* KeyFocus::Focused() {
    Runtime* rt = Runtime::Current();
    GameObject* f = S().focused;
    if (!f || !rt || !rt->HasScene()) return nullptr;
    const std::vector<GameObject*> all = rt->scene().AllObjectsInHierarchyOrder();
    return std::find(all.begin(), all.end(), f) != all.end() ? f : nullptr;
}
bool KeyFocus::FrameShown() { return S().shown && Focused(); }
Rect KeyFocus::FocusRect() { return S().rect; }
void KeyFocus::PreferMain(const std::string& canvasName, std::vector<std::string> names) {
    M().byCanvas[canvasName] = std::move(names);
}
void KeyFocus::AddWorldTargets(const std::string& tag) {
    auto& tags = S().worldTags;
    if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
}

void KeyFocus::BeginFrame() {
    if (!runtime_.HasScene()) return;
    State& s = S();
    Layers layers = Collect(runtime_.scene());
    // The top layer: drawn last, so the highest order, and the later of equals.
    std::vector<Target>* targets = nullptr;
    Canvas* layer = nullptr;
    int lowest = 0;
    for (auto& [canvas, list] : layers.canvases) {
        lowest = layer ? std::min(lowest, canvas->renderOrder()) : canvas->renderOrder();
        if (!layer || canvas->renderOrder() >= layer->renderOrder()) {
            layer = canvas;
            targets = &list;
        }
    }
    std::vector<Target> all = targets ? *targets : std::vector<Target>{};
    // The world's objects go with the menu's controls, with no panel open over them.
    if (!layer || layer->renderOrder() <= lowest) all.insert(all.end(), layers.world.begin(), layers.world.end());

    for (const Touch& t : Input::touches())
        if (t.phase == TouchPhase::Began && !s.ownTap) s.shown = false;  // a touch or a click: the pointer is in use
    s.ownTap = false;
    const bool confirm = AnyDown(kConfirm);
    const Vector2 dir = HeldDirection();
    const bool pressed = AnyDown(kUp) || AnyDown(kDown) || AnyDown(kLeft) || AnyDown(kRight);

    auto current = std::find_if(all.begin(), all.end(), [&](const Target& t) { return t.object == s.focused; });
    if (all.empty()) {
        s.focused = nullptr;
        s.layer = nullptr;
        return;
    }
    // A new layer on top, or the focused control gone or greyed: the layer's main button,
    // or, back on a layer (a panel closed over the menu), where the focus was on it.
    bool reveal = false;
    const bool settling = layer == s.layer && s.settleFrames > 0 && current != all.end();
    if (settling) --s.settleFrames;
    if (layer != s.layer || current == all.end() || settling) {
        reveal = true;
        if (layer != s.layer) s.settleFrames = 3;
        if (s.layer && s.focused && layer != s.layer) s.left[s.layer] = s.focused;
        GameObject* main = layer ? MainOf(layer, all) : all.front().object;
        if (auto back = s.left.find(layer); back != s.left.end() && layer != s.layer) {
            GameObject* was = back->second;
            if (std::any_of(all.begin(), all.end(), [&](const Target& t) { return t.object == was; })) main = was;
            s.left.erase(back);
        }
        current = std::find_if(all.begin(), all.end(), [&](const Target& t) { return t.object == main; });
        s.layer = layer;
        s.held = {0, 0};
    }
    s.focused = current->object;

    // Moves: at the press, then repeated while held (in real time).
    bool move = false;
    if (dir.x != s.held.x || dir.y != s.held.y) {
        s.held = dir;
        s.heldFor = 0;
        s.nextRepeat = kFirstRepeat;
        move = pressed && (dir.x != 0 || dir.y != 0);
    } else if (dir.x != 0 || dir.y != 0) {
        s.heldFor += Time::unscaledDeltaTime;
        if (s.heldFor >= s.nextRepeat) {
            move = true;
            s.nextRepeat += kRepeat;
        }
    }
    if ((move || confirm) && !s.shown) {
        s.shown = true;  // the first press shows where the focus is
        move = false;
    }
    if (move || confirm) s.settleFrames = 0;
    if (move) {
        auto* slider = dynamic_cast<Slider*>(current->control);
        if (slider && dir.y == 0) {
            const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10.0f;
            slider->SetValue(slider->value() + step * dir.x);
        } else if (const Target* next = Next(all, *current, dir)) {
            s.focused = next->object;
            current = std::find_if(all.begin(), all.end(), [&](const Target& t) { return t.object == s.focused; });
            reveal = true;
        }
    }
    // Scrolled to when it is reached, not every frame: a list dragged by hand stays where it was left.
    if (reveal || confirm) s.revealFrames = 3;
    if (current->scroll && s.shown && s.revealFrames > 0) {
        // The whole entry of the list the control sits on (a card, a row), not just the control.
        GameObject* entry = current->object;
        if (current->scroll->content)
            for (Transform* t = entry->transform; t && t->parent(); t = t->parent())
                if (t->parent() == current->scroll->content->gameObject->transform) entry = t->gameObject;
        current->scroll->ScrollIntoView(RectTransform::ScreenRectOf(entry));
        current->rect = RectTransform::ScreenRectOf(current->object);
    }
    s.rect = current->rect;
    if (s.revealFrames > 0) --s.revealFrames;
    if (confirm) {
        if (current->control) {
            std::string why;
            current->control->OnScriptedClick(why);
        } else {
            Input::QueueTapForKeys(current->rect.center());
            s.ownTap = true;
        }
    }
}

void KeyFocus::Draw(UIDrawList& list) {
    State& s = S();
    if (!s.shown || !s.focused) return;
    auto ring = [&](Rect r, float w, Color c) {
        const Rect sides[4] = {{r.x, r.y, r.width, w},
                               {r.x, r.yMax() - w, r.width, w},
                               {r.x, r.y + w, w, r.height - 2 * w},
                               {r.xMax() - w, r.y + w, w, r.height - 2 * w}};
        for (const Rect& q : sides) {
            const UIVertex quad[4] = {{{q.x, q.y}, {0, 0}, c},
                                      {{q.x, q.yMax()}, {0, 1}, c},
                                      {{q.xMax(), q.yMax()}, {1, 1}, c},
                                      {{q.xMax(), q.y}, {1, 0}, c}};
            list.AddQuad(nullptr, false, quad, false, {});
        }
    };
    // Where the control is now, after this frame's layout (a list may have scrolled).
    Rect r = s.rect;
    if (s.focused->GetComponent<RectTransform>()) r = RectTransform::ScreenRectOf(s.focused);
    // A dark edge under a gold one, so the frame shows on light and dark art alike.
    ring({r.x - 6, r.y - 6, r.width + 12, r.height + 12}, 6, {0.08f, 0.05f, 0.02f, 0.85f});
    ring({r.x - 5, r.y - 5, r.width + 10, r.height + 10}, 4, {1.0f, 0.80f, 0.20f, 1.0f});
}

}  // namespace engine
