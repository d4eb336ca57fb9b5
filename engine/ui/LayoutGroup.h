#pragma once
// Lays out the active children of its object in a row or a column, in
// sibling order, inside the object's rectangle minus padding.
//   childControlWidth/Height: the group sets the children's sizes (from their
//     LayoutElement / Text hints, growing into free space by flexible weight);
//     otherwise each child keeps its own size.
//   childForceExpandWidth/Height: free space along an axis is shared out (size
//     when controlled, spacing of positions when not); across the row axis the
//     child fills the padded height (controlled) or is aligned by childAlignment.
// Layout runs right after input and again after LateUpdate; a canvas whose
// groups, fitters and the rectangles, texts and layout elements they read
// and write are as its last layout left them is not laid out again.
//
// Scene settings: "padding" [left, right, top, bottom], "spacing", "childAlignment"
// ("UpperLeft" ... "LowerRight"), "childControlWidth", "childControlHeight",
// "childForceExpandWidth", "childForceExpandHeight" (bools; defaults false,
// false, true, true), "reverseArrangement" bool.
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/TextLayout.h"

namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool reverseArrangement = false;

    void Deserialize(const Settings& s) override;

    // Places the children now (also called by the UI's layout pass).
    void SetLayout();
    // Min / preferred / flexible size of the whole group along axis (0 = x, 1 = y), padding included.
    float GetMinSize(int axis) const;
    float GetPreferredSize(int axis) const;
    float GetFlexibleSize(int axis) const;

    // The children that take part (active, not ignoring layout), in order.
    std::vector<RectTransform*> LayoutChildren() const;

    // Lays out the content size fitters (deepest first), then the groups, of
    // every canvas where something the layout reads or writes has changed.
    static void LayoutAll();
    // Canvases laid out so far (for tests of the skipping).
    static uint64_t CanvasesLaidOut();

protected:
    virtual bool isVertical() const = 0;

private:
    void Totals(int axis, float& min, float& pref, float& flex) const;
    void SetAxis(int axis);
};

// A child's size hints along one axis, for a group that does or does not control it.
struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
    static LayoutSizes Of(RectTransform* child, int axis, bool controlSize, bool forceExpand);
};

}  // namespace engine
