/*
 * Turns each frame's touches into UI events and supplies the UI's triangles for drawing. Hit
 * testing and drawing share one walk over the drawn canvases: drawing takes its items back to
 * front, hit testing reads them in reverse, so what is seen on top is also hit first. Per frame,
 * layout comes first, then dead objects are forgotten, then each touch is hit-tested and its
 * events are sent to the nearest object up the hierarchy that handles them. A hit is cached
 * together with a snapshot of the UI values behind it and reused while both pointer and snapshot
 * stay the same. The state kept between frames holds raw object pointers, so it is emptied when a
 * scene unloads.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "engine/input/Input.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/KeyFocus.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/render/UIDrawList.h"
#include "engine/ui/UIEvent.h"

namespace engine {

REGISTER_SERVICE(EventSystem, ServiceRank::Events);

namespace {

// `clipRect` is in screen pixels and means something only when `clip` is true; without an
// enclosing viewport it stays zero-sized.
struct DrawItem {
    Graphic* graphic;
    bool clip;
    Rect clipRect;
};

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Every graphic of every drawn canvas, back to front.
class UiWalk {
public:
    explicit UiWalk(Scene& scene) {
        std::vector<Canvas*> roots;
        for (GameObject* go : scene.AllObjectsInHierarchyOrder()) {
            if (!go->activeInHierarchy()) continue;
            // Viewports are gathered for the whole scene before the first Visit, which needs the
            // full set to know where clipping starts. A scroll view without a viewport of its own
            // clips at its own object.
            for (auto* sr : go->GetComponents<ScrollRect>())
                if (sr->isActiveAndEnabled()) viewports_.insert(sr->viewport ? sr->viewport->gameObject : go);
            // An overrideSorting canvas starts a walk of its own, and Visit skips it under its
            // parent, so its graphics are listed once.
            if (auto* c = go->GetComponent<Canvas>())
                if ((c->isRootCanvas() || c->overrideSorting) && c->IsDrawn()) roots.push_back(c);
        }
        // The sort must be stable: canvases with equal renderOrder keep the hierarchy order in
        // which they were collected.
        std::stable_sort(roots.begin(), roots.end(),
                         [](Canvas* a, Canvas* b) { return a->renderOrder() < b->renderOrder(); });
        for (Canvas* c : roots) Visit(c->gameObject, c, false, {});
    }
    std::vector<DrawItem> items;

private:
    // Adds the object's graphics, then its children's, so children land on top. The clip arguments
    // are passed by value, so narrowing them here affects this subtree but not its siblings.
    void Visit(GameObject* go, Canvas* root, bool clip, Rect clipRect) {
        if (!go->activeSelf()) return;
        if (auto* c = go->GetComponent<Canvas>(); c && c != root) {
            if (!c->enabled) return;          // a hidden canvas hides everything below it
            if (c->overrideSorting) return;   // drawn in its own place in the order
        }
        for (Graphic* g : go->GetComponents<Graphic>())
            if (g->enabled) items.push_back({g, clip, clipRect});
        // Comes after the object's own graphics were added: a viewport clips its children, not its
        // own background. Nested viewports intersect, so an inner one cannot show more than the
        // outer one allows.
        if (viewports_.count(go)) {
            Rect r = RectTransform::ScreenRectOf(go);
            clipRect = clip ? Intersect(clipRect, r) : r;
            clip = true;
        }
        for (Transform* t : go->transform->children()) Visit(t->gameObject, root, clip, clipRect);
    }
    std::unordered_set<GameObject*> viewports_;
};

// Walks from `go` up to the root and returns the first object with an active and enabled component
// implementing I, or nullptr. This is how a press on a label reaches the button above it.
template <class I>
GameObject* HandlerObject(GameObject* go) {
    for (GameObject* g = go; g; g = g->transform->parent() ? g->transform->parent()->gameObject : nullptr)
        for (auto& c : g->components())
            if (dynamic_cast<I*>(c.get()) && c->isActiveAndEnabled()) return g;
    return nullptr;
}

// Calls `fn` on each component of `go` that implements I; it does not climb, so callers pick the
// object first, usually with HandlerObject. A null `go` is ignored.
template <class I, class F>
void Send(GameObject* go, const char* step, F fn) {
    if (!go) return;
    // The list is taken before any call, because a handler may add components and so disturb a
    // loop over components().
    std::vector<Component*> list;
    for (auto& c : go->components())
        if (dynamic_cast<I*>(c.get())) list.push_back(c.get());
    for (Component* c : list) {
        // Checked right before each call, so a component switched off by an earlier handler of the
        // same event gets nothing.
        if (!c->isActiveAndEnabled()) continue;
        detail::ListenerScope scope(c->TypeName() + "." + step + " on \"" + go->Path() + "\"");
        Scene::Guard(c, step, [&] { fn(*dynamic_cast<I*>(c)); });
    }
}

// The hooks are registered once per process, however many EventSystems are made. The lambdas
// capture nothing, so they do not depend on the instance that registered them.
void RegisterLocatorOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    script::AddScreenLocator([](GameObject* go) -> std::optional<Vector2> {
        if (!go || !go->GetComponentInParent<Canvas>()) return std::nullopt;
        // Lays out first, so the centre is where the object will be seen and not where it was
        // before a change made this frame.
        LayoutGroup::LayoutAll();
        return RectTransform::ScreenRectOf(go).center();
    });
    // A part of a canvas that is not drawn is not on screen: a tap there would land on what lies beneath.
    script::AddHiddenCheck([](GameObject* go) -> std::string {
        Canvas* canvas = go ? go->GetComponentInParent<Canvas>() : nullptr;
        if (!canvas || canvas->IsDrawn()) return "";
        return "is on a hidden canvas (\"" + canvas->gameObject->Path() + "\" is not drawn)";
    });
}
}  // namespace

EventSystem::EventSystem(Runtime& runtime) : runtime_(runtime) {
    UIDrawList::producer = [](UIDrawList& list) { EventSystem::BuildDrawList(list); };
    RegisterLocatorOnce();
}

EventSystem::~EventSystem() = default;

void EventSystem::SceneUnloading(Scene&) {
    pointers_.clear();
    overUi_.clear();
    lastHits_.clear();
    uiParts_.clear();
    partsHierarchy_ = partsComponents_ = 0;
}

namespace {
// Counts the casts made by PointerHit; direct calls to RaycastAll or RaycastTop do not add to it.
uint64_t g_pointerRaycasts = 0;

// Stores the float's exact bits, so the snapshot compares as plain integers: the smallest change
// counts, and an unchanged NaN still equals itself.
void Put(std::vector<uint32_t>& out, float v) {
    uint32_t w;
    std::memcpy(&w, &v, sizeof w);
    out.push_back(w);
}
void Put(std::vector<uint32_t>& out, const void* p) {
    const auto v = reinterpret_cast<uintptr_t>(p);
    out.push_back(static_cast<uint32_t>(v));
    // Widened to 64 bits before the shift, since shifting a 32-bit uintptr_t by 32 would be
    // undefined.
    out.push_back(static_cast<uint32_t>(static_cast<uint64_t>(v) >> 32));
}
// Low word first: 0x100000002 is stored as 2, then 1.
void Put(std::vector<uint32_t>& out, uint64_t v) {
    out.push_back(static_cast<uint32_t>(v));
    out.push_back(static_cast<uint32_t>(v >> 32));
}
}  // namespace

uint64_t EventSystem::PointerRaycasts() { return g_pointerRaycasts; }

// Works in two steps: the list of UI parts is collected again only when a version counter moved,
// while their values are read on each call. The list holds raw pointers and leaves out inactive
// objects, so it relies on the counters moving when objects or components come, go or change their
// active state.
void EventSystem::ReadUiState() {
    if (partsHierarchy_ != GameObject::HierarchyVersion() || partsComponents_ != GameObject::ComponentsVersion()) {
        uiParts_.clear();
        for (GameObject* go : runtime_.scene().AllObjectsInHierarchyOrder()) {
            if (!go->activeInHierarchy() || !go->GetComponentInParent<Canvas>()) continue;
            UiPart part{go, go->GetComponent<RectTransform>(), go->GetComponent<Canvas>(), {}, {}};
            for (Graphic* g : go->GetComponents<Graphic>()) part.graphics.push_back(g);
            for (ScrollRect* sr : go->GetComponents<ScrollRect>()) part.scrollViews.push_back(sr);
            uiParts_.push_back(std::move(part));
        }
        partsHierarchy_ = GameObject::HierarchyVersion();
        partsComponents_ = GameObject::ComponentsVersion();
    }
    std::vector<uint32_t>& out = uiState_;
    out.clear();
    // The versions lead the snapshot because they stand for the parts list, which fixes how many
    // words follow and what each one belongs to.
    Put(out, GameObject::HierarchyVersion());
    Put(out, GameObject::ComponentsVersion());
    // The screen size belongs here because a root canvas derives its scale from it.
    out.push_back(static_cast<uint32_t>(Screen::width));
    out.push_back(static_cast<uint32_t>(Screen::height));
    for (const UiPart& p : uiParts_) {
        const Transform* t = p.object->transform;
        Put(out, t->localPosition.x), Put(out, t->localPosition.y);
        Put(out, t->localScale.x), Put(out, t->localScale.y);
        if (const RectTransform* rt = p.rect)
            for (const Vector2& v : {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta})
                Put(out, v.x), Put(out, v.y);
        if (const Canvas* c = p.canvas) {
            // Packs the flags into one word: an enabled canvas with ConstantPixelSize and no
            // override gives 1 | 4 = 5.
            out.push_back((c->enabled ? 1u : 0u) | (c->overrideSorting ? 2u : 0u) |
                          (c->scaleMode == Canvas::ScaleMode::ConstantPixelSize ? 4u : 0u));
            out.push_back(static_cast<uint32_t>(c->sortingOrder));
            Put(out, c->referenceResolution.x), Put(out, c->referenceResolution.y);
            Put(out, c->matchWidthOrHeight), Put(out, c->constantScaleFactor);
        }
        for (const Graphic* g : p.graphics) out.push_back((g->enabled ? 1u : 0u) | (g->raycastTarget ? 2u : 0u));
        for (const ScrollRect* sr : p.scrollViews) {
            out.push_back(sr->enabled ? 1u : 0u);
            Put(out, sr->viewport);
        }
    }
}

// The snapshot is refreshed for each pointer, so a change made by a handler for one touch is seen
// by the next touch in the same frame. A miss (nullptr) is cached like a hit.
GameObject* EventSystem::PointerHit(int id, Vector2 pos, bool pressChanged) {
    ReadUiState();
    auto it = lastHits_.find(id);
    if (it != lastHits_.end() && !pressChanged && it->second.position == pos && it->second.ui == uiState_)
        return it->second.over;
    ++g_pointerRaycasts;
    GameObject* over = RaycastTop(pos);
    LastHit& last = lastHits_[id];
    last.position = pos;
    last.over = over;
    last.ui = uiState_;
    return over;
}

void EventSystem::BeginFrame() { Process(); }

// Content is clamped after the layout pass, because the layout may have just changed its size.
void EventSystem::AfterUpdate() {
    LayoutGroup::LayoutAll();
    if (!runtime_.HasScene()) return;
    if (scrollHierarchy_ != GameObject::HierarchyVersion() || scrollComponents_ != GameObject::ComponentsVersion()) {
        scrollRects_.clear();
        // Disabled scroll views are kept in the list and skipped in the loop below, so toggling
        // `enabled` needs no new collection.
        for (GameObject* go : runtime_.scene().AllObjectsInHierarchyOrder())
            if (go->activeInHierarchy())
                for (auto* sr : go->GetComponents<ScrollRect>()) scrollRects_.push_back(sr);
        scrollHierarchy_ = GameObject::HierarchyVersion();
        scrollComponents_ = GameObject::ComponentsVersion();
    }
    for (ScrollRect* sr : scrollRects_)
        if (sr->enabled) sr->ClampContent();
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 p) {
    std::vector<Graphic*> out;
    Runtime* rt = Runtime::Current();
    if (!rt || !rt->HasScene()) return out;
    UiWalk walk(rt->scene());
    // Items are stored back to front, so reading them in reverse gives the topmost first, which
    // RaycastTop relies on.
    for (auto it = walk.items.rbegin(); it != walk.items.rend(); ++it) {
        if (!it->graphic->raycastTarget) continue;
        if (it->clip && !it->clipRect.Contains(p)) continue;
        if (it->graphic->Raycast(p)) out.push_back(it->graphic);
    }
    return out;
}

GameObject* EventSystem::RaycastTop(Vector2 p) {
    auto all = RaycastAll(p);
    return all.empty() ? nullptr : all.front()->gameObject;
}

// Answers from the last Process without a new cast; an id that was not seen then gives false.
bool EventSystem::IsPointerOverGameObject(int pointerId) {
    EventSystem* es = Runtime::CurrentService<EventSystem>();
    if (!es) return false;
    auto it = es->overUi_.find(pointerId);
    return it != es->overUi_.end() && it->second;
}

void EventSystem::DropDeadObjects() {
    bool any = false;
    // With no pointer holding an object there is nothing to check, which spares building the set
    // of all live objects.
    for (auto& [id, s] : pointers_)
        any = any || s.data.pointerPress || s.data.pointerDrag || s.data.pointerEnter || s.data.rawPointerPress;
    if (!any || !runtime_.HasScene()) return;
    std::unordered_set<GameObject*> live;
    for (GameObject* go : runtime_.scene().AllObjectsInHierarchyOrder()) live.insert(go);
    for (auto& [id, s] : pointers_) {
        for (GameObject** g : {&s.data.pointerPress, &s.data.pointerDrag, &s.data.pointerEnter, &s.data.rawPointerPress})
            if (*g && !live.count(*g)) *g = nullptr;
    }
}

// Moving from button A to button B in the same panel sends exit to A and enter to B; the panel and
// its canvas are in both chains and hear nothing. Passing nullptr sends exit to the whole old
// chain.
void EventSystem::SetHover(PointerState& s, GameObject* over) {
    if (s.data.pointerEnter == over) return;
    GameObject* old = s.data.pointerEnter;
    s.data.pointerEnter = over;
    // Exit and enter go up the hierarchy, but not to parents shared by both.
    auto chain = [](GameObject* g) {
        std::vector<GameObject*> v;
        for (; g; g = g->transform->parent() ? g->transform->parent()->gameObject : nullptr) v.push_back(g);
        return v;
    };
    auto oldChain = chain(old), newChain = chain(over);
    for (GameObject* g : oldChain)
        if (std::find(newChain.begin(), newChain.end(), g) == newChain.end())
            Send<IPointerExitHandler>(g, "OnPointerExit", [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
    for (GameObject* g : newChain)
        if (std::find(oldChain.begin(), oldChain.end(), g) == oldChain.end())
            Send<IPointerEnterHandler>(g, "OnPointerEnter", [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
}

void EventSystem::Process() {
    if (!runtime_.HasScene()) return;
    LayoutGroup::LayoutAll();  // a scene loaded this frame has not been laid out yet
    DropDeadObjects();
    overUi_.clear();
    std::vector<int> seen;
    // Copy: handlers may load scenes or queue input.
    std::vector<Touch> touches = Input::touches();
    for (const Touch& t : touches) {
        seen.push_back(t.fingerId);
        ProcessTouch(t.fingerId, t.position, static_cast<int>(t.phase));
    }
    // Pointers that vanished without a release (input reset) are dropped quietly.
    for (auto it = pointers_.begin(); it != pointers_.end();)
        if (std::find(seen.begin(), seen.end(), it->first) == seen.end()) it = pointers_.erase(it);
        else ++it;
    // The -1 entry belongs to the mouse, which is not in the touch list, so it must survive this
    // sweep.
    for (auto it = lastHits_.begin(); it != lastHits_.end();)
        if (it->first != -1 && std::find(seen.begin(), seen.end(), it->first) == seen.end()) it = lastHits_.erase(it);
        else ++it;
    // When touch 0 was processed this frame, its result also stands for the pointer -1; otherwise
    // the mouse position is tested by itself.
    if (!overUi_.count(0)) overUi_[-1] = PointerHit(-1, Input::mousePosition(), false) != nullptr;
    else overUi_[-1] = overUi_[0];
}

// Handles one touch for one frame: Began picks the press and drag targets, later phases work on
// those stored targets.
void EventSystem::ProcessTouch(int id, Vector2 pos, int phaseValue) {
    auto phase = static_cast<TouchPhase>(phaseValue);
    GameObject* over = PointerHit(id, pos, phase != TouchPhase::Moved && phase != TouchPhase::Stationary);
    overUi_[id] = over != nullptr;
    PointerState& s = pointers_[id];
    PointerEventData& e = s.data;
    e.pointerId = id;
    // Must be taken before `position` is overwritten below, as it still holds the previous frame's
    // point.
    e.delta = pos - e.position;

    if (phase == TouchPhase::Began) {
        e = PointerEventData{};
        e.pointerId = id;
        e.position = pos;
        e.pressPosition = pos;
        s.down = true;
        SetHover(s, over);
        e.rawPointerPress = over;
        e.eligibleForClick = true;
        // The nearest down handler takes the press; only without one does the nearest click
        // handler become the press target, and then no OnPointerDown is sent.
        GameObject* pressTarget = HandlerObject<IPointerDownHandler>(over);
        if (pressTarget)
            Send<IPointerDownHandler>(pressTarget, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
        else
            pressTarget = HandlerObject<IPointerClickHandler>(over);
        e.pointerPress = pressTarget;
        // Chosen independently of the press, so a button can hold the press while a scroll view
        // above it waits for a drag.
        e.pointerDrag = HandlerObject<IDragHandler>(over);
        return;
    }
    e.position = pos;
    if (!s.down) return;

    // Movement (also on the release frame, so the last stretch of a drag is not lost).
    SetHover(s, over);
    if (e.pointerDrag) {
        Vector2 moved = pos - e.pressPosition;
        // Compares squares to avoid a root: with the default of 10 pixels, a move of (6, 8) gives
        // 36 + 64 = 100 and starts the drag.
        if (!e.dragging && moved.x * moved.x + moved.y * moved.y >= pixelDragThreshold * pixelDragThreshold) {
            Send<IBeginDragHandler>(e.pointerDrag, "OnBeginDrag", [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            e.dragging = true;
            // A drag taken by another object (a scroll view under a button) cancels the press.
            if (e.pointerPress && e.pointerPress != e.pointerDrag) {
                Send<IPointerUpHandler>(e.pointerPress, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                e.eligibleForClick = false;
                // Cleared because the up event has just been sent; otherwise the release would
                // send it a second time.
                e.pointerPress = nullptr;
                e.rawPointerPress = nullptr;
            }
        }
        if (e.dragging && e.pointerDrag && (e.delta.x != 0 || e.delta.y != 0))
            Send<IDragHandler>(e.pointerDrag, "OnDrag", [&](IDragHandler& h) { h.OnDrag(e); });
    }

    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
        if (e.pointerPress)
            Send<IPointerUpHandler>(e.pointerPress, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
        GameObject* clickTarget = HandlerObject<IPointerClickHandler>(over);
        // A click needs a normal end, not a cancel, and the nearest click handler under the
        // release must be the very object that took the press. Sliding off a button before letting
        // go therefore gives no click.
        if (phase == TouchPhase::Ended && e.eligibleForClick && e.pointerPress && clickTarget == e.pointerPress)
            Send<IPointerClickHandler>(clickTarget, "OnPointerClick",
                                       [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
        if (e.dragging && e.pointerDrag)
            Send<IEndDragHandler>(e.pointerDrag, "OnEndDrag", [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        // Comes after up, click and end-drag, so those handlers still see the hovered object and
        // the targets in the event data.
        SetHover(s, nullptr);
        s.down = false;
        e.pointerPress = e.pointerDrag = e.rawPointerPress = nullptr;
        e.dragging = false;
    }
}

void EventSystem::BuildDrawList(UIDrawList& list) {
    Runtime* rt = Runtime::Current();
    if (!rt || !rt->HasScene()) return;
    UiWalk walk(rt->scene());
    // A text laid out late in the pass may grow a glyph atlas, which moves the
    // UVs of texts built before it; building everything first lets the second
    // round rebuild just those.
    for (auto& it : walk.items) (void)it.graphic->GetVertices();
    for (auto& it : walk.items) {
        const auto& v = it.graphic->GetVertices();
        Vector4 clip{it.clipRect.x, it.clipRect.y, it.clipRect.width, it.clipRect.height};
        list.AddTriangles(it.graphic->mainTexture(), it.graphic->alphaTexture(), v.data(), v.size(), it.clip, clip);
    }
    KeyFocus::Draw(list);  // over every canvas
}

}  // namespace engine
