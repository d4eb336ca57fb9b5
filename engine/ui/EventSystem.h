#pragma once
// Routes pointers to the UI. Right after input is gathered (its BeginFrame
// runs after the input service's) it hit-tests every pointer against the
// raycast targets of drawn canvases: the topmost wins (higher canvas order,
// then later in the hierarchy = on top; ScrollRect viewports clip). A
// pointer that has not moved, whose button has not changed, over UI that has
// not changed either (no canvas, rectangle, active flag, graphic or scroll
// view of it differs) keeps its last hit without a new ray cast; a panel
// opening or closing under a still pointer is hit-tested at once. It then
// sends enter/exit, down, up, click (up over the object that took the down)
// and drag (begin after a few pixels of movement; a drag taken by a parent
// such as a ScrollRect cancels the press, so no click follows).
// After LateUpdate it runs the layout pass; it also installs the UI draw-list
// producer that the renderer calls.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class ScrollRect;
struct UIDrawList;

class EventSystem : public Service {
public:
    explicit EventSystem(Runtime& runtime);
    ~EventSystem() override;
    const char* Name() const override { return "EventSystem"; }

    void BeginFrame() override;
    void AfterUpdate() override;
    void SceneUnloading(Scene& scene) override;

    // True when the pointer (-1: the mouse / first touch; else a touch's fingerId)
    // is over a raycast target of a drawn canvas this frame.
    static bool IsPointerOverGameObject(int pointerId = -1);
    // The topmost UI object under a screen point (pixels, origin bottom left); nullptr when none.
    static GameObject* RaycastTop(Vector2 screenPoint);
    // Every raycast target under the point, topmost first.
    static std::vector<Graphic*> RaycastAll(Vector2 screenPoint);

    // Pixels a pointer must move before a drag starts.
    static inline float pixelDragThreshold = 10.0f;

    // Builds the frame's UI batches (every drawn canvas, in order).
    static void BuildDrawList(UIDrawList& list);

    // Hit-tests and routes this frame's pointers now (normally done by BeginFrame).
    void Process();
    // Ray casts made for pointers so far (for tests of the skipping).
    static uint64_t PointerRaycasts();

private:
    struct PointerState {
        PointerEventData data;
        bool down = false;
    };
    void ProcessTouch(int id, Vector2 pos, int phase);
    void DropDeadObjects();
    void SetHover(PointerState& s, GameObject* over);
    // The topmost UI object under the pointer; the last answer when neither
    // the pointer (moved, or pressChanged) nor the UI changed since.
    GameObject* PointerHit(int id, Vector2 pos, bool pressChanged);
    // Every value the hit test reads, into uiState_.
    void ReadUiState();
    Runtime& runtime_;
    std::map<int, PointerState> pointers_;
    std::map<int, bool> overUi_;  // per pointer id at the last processing; -1 = mouse
    // The scroll views of active objects, as of these versions.
    std::vector<ScrollRect*> scrollRects_;
    uint64_t scrollHierarchy_ = 0, scrollComponents_ = 0;
    // The UI objects whose state the hit test reads, as of these versions.
    struct UiPart {
        const GameObject* object;
        const RectTransform* rect;
        const Canvas* canvas;
        std::vector<const Graphic*> graphics;
        std::vector<const ScrollRect*> scrollViews;
    };
    std::vector<UiPart> uiParts_;
    uint64_t partsHierarchy_ = 0, partsComponents_ = 0;
    std::vector<uint32_t> uiState_;
    struct LastHit {
        Vector2 position;
        GameObject* over = nullptr;
        std::vector<uint32_t> ui;
    };
    std::map<int, LastHit> lastHits_;  // per pointer id; -1 = mouse
};

}  // namespace engine
