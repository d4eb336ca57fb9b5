/*
 * Arranges the children of row and column groups, and skips a canvas while nothing its layout
 * depends on has changed. LayoutAll() keeps the groups and fitters per root canvas: Collect()
 * rebuilds that list when a version moves, and State() flattens a canvas's inputs and results into
 * words to compare with those its last layout left. When they differ, fitters run from last to
 * first, then groups from first to last. A group measures children through LayoutSizes::Of() and
 * Totals(), which recurse into nested groups, before SetAxis() places them.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_set>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Settings.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

REGISTER_COMPONENT(HorizontalLayoutGroup);
REGISTER_COMPONENT(VerticalLayoutGroup);

// Four padding numbers fill the fields in their declared order, one number goes on all sides, and
// another count leaves the padding as it was.
void LayoutGroup::Deserialize(const Settings& s) {
    if (s.Has("padding")) {
        auto p = s.Floats("padding");
        if (p.size() == 4) padding = {p[0], p[1], p[2], p[3]};
        else if (p.size() == 1) padding = {p[0], p[0], p[0], p[0]};
    }
    s.Read("spacing", spacing);
    if (s.Has("childAlignment")) childAlignment = ParseTextAnchor(s.String("childAlignment"), childAlignment);
    s.Read("childControlWidth", childControlWidth);
    s.Read("childControlHeight", childControlHeight);
    s.Read("childForceExpandWidth", childForceExpandWidth);
    s.Read("childForceExpandHeight", childForceExpandHeight);
    s.Read("reverseArrangement", reverseArrangement);
}

// Measures one child on one axis, 0 for width and 1 for height. A controlled child starts from its
// nested group, else its Text, else zero, and its LayoutElement then replaces the values it sets.
LayoutSizes LayoutSizes::Of(RectTransform* child, int axis, bool controlSize, bool forceExpand) {
    LayoutSizes out;
    if (!controlSize) {
        // A child that keeps its own size has equal min and preferred, so it neither shrinks nor
        // grows between them.
        out.min = child->sizeDelta[axis];
        out.preferred = out.min;
    } else {
        GameObject* go = child->gameObject;
        float min = 0, pref = 0, flex = 0;
        if (auto* g = go->GetComponent<LayoutGroup>(); g && g->isActiveAndEnabled()) {
            min = g->GetMinSize(axis);
            pref = g->GetPreferredSize(axis);
            flex = g->GetFlexibleSize(axis);
        } else if (auto* t = go->GetComponent<Text>(); t && t->isActiveAndEnabled()) {
            pref = t->preferredSize()[axis];
        }
        if (auto* e = go->GetComponent<LayoutElement>(); e && e->isActiveAndEnabled()) {
            float emin = axis ? e->minHeight : e->minWidth;
            float epref = axis ? e->preferredHeight : e->preferredWidth;
            float eflex = axis ? e->flexibleHeight : e->flexibleWidth;
            if (emin >= 0) min = emin;
            if (epref >= 0) pref = epref;
            if (eflex >= 0) flex = eflex;
        }
        out.min = min;
        // Preferred never falls below min: a min of 80 with a preferred of 50 gives 80. SetAxis()
        // relies on this when it blends between the two.
        out.preferred = std::max(min, pref);
        out.flexible = flex;
    }
    // Applies to uncontrolled children as well: they get a share of the spare room as a wider slot
    // but keep their own size inside it.
    if (forceExpand) out.flexible = std::max(out.flexible, 1.0f);
    return out;
}

// Both measuring and placing use this list, so they agree on which children count and in what
// order. A disabled LayoutElement does not exclude its child.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : gameObject->transform->children()) {
        GameObject* c = t->gameObject;
        if (!c->activeSelf()) continue;
        auto* rt = c->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* e = c->GetComponent<LayoutElement>(); e && e->enabled && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    if (reverseArrangement) std::reverse(out.begin(), out.end());
    return out;
}

// Along the group's direction sizes add up with spacing between them; across it the largest child
// decides. In a row with preferred widths 50 and 30, spacing 10 and padding 5 + 5, the preferred
// width is 90 + 10 = 100.
void LayoutGroup::Totals(int axis, float& tmin, float& tpref, float& tflex) const {
    // True for height in a column and for width in a row.
    bool along = (axis == 1) == isVertical();
    bool control = axis ? childControlHeight : childControlWidth;
    bool expand = axis ? childForceExpandHeight : childForceExpandWidth;
    float pad = axis ? padding.vertical() : padding.horizontal();
    tmin = tpref = tflex = 0;
    auto children = LayoutChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        LayoutSizes s = LayoutSizes::Of(children[i], axis, control, expand);
        if (along) {
            float sp = i > 0 ? spacing : 0.0f;
            tmin += s.min + sp;
            tpref += s.preferred + sp;
            tflex += s.flexible;
        } else {
            tmin = std::max(tmin, s.min);
            tpref = std::max(tpref, s.preferred);
            tflex = std::max(tflex, s.flexible);
        }
    }
    // Compared before the padding goes on, which is then added to both, so the totals keep
    // preferred at or above min.
    tpref = std::max(tmin, tpref);
    tmin += pad;
    tpref += pad;
}

float LayoutGroup::GetMinSize(int axis) const {
    float a, b, c;
    Totals(axis, a, b, c);
    return a;
}
float LayoutGroup::GetPreferredSize(int axis) const {
    float a, b, c;
    Totals(axis, a, b, c);
    return b;
}
float LayoutGroup::GetFlexibleSize(int axis) const {
    float a, b, c;
    Totals(axis, a, b, c);
    return c;
}

// Places the children on one axis. Across the group each child is fitted on its own; along it they
// share the space one after another.
void LayoutGroup::SetAxis(int axis) {
    bool along = (axis == 1) == isVertical();
    bool control = axis ? childControlHeight : childControlWidth;
    bool expand = axis ? childForceExpandHeight : childForceExpandWidth;
    Rect r = RectTransform::LocalRectOf(gameObject);
    float size = axis ? r.height : r.width;
    float padStart = axis ? padding.top : padding.left;
    float pad = axis ? padding.vertical() : padding.horizontal();
    int a = static_cast<int>(childAlignment);
    // The anchor value counts row by row, three to a row: 5 gives 5 / 3 = 1, so 0.5 (middle), on
    // the vertical axis and 5 % 3 = 2, so 1.0 (right), on the horizontal.
    float alignment = axis ? (a / 3) * 0.5f : (a % 3) * 0.5f;  // 0 = left / top
    // required must not include padding, which is added here. With size 200, padding 10 + 10,
    // required 100 and alignment 0.5, the start is 10 + (200 - 120) * 0.5 = 50.
    auto startOffset = [&](float required) { return padStart + (size - (required + pad)) * alignment; };
    int edge = axis ? 2 : 0;  // top or left
    auto children = LayoutChildren();

    if (!along) {
        float inner = size - pad;
        for (RectTransform* c : children) {
            LayoutSizes s = LayoutSizes::Of(c, axis, control, expand);
            // With inner = 180, min 0 and preferred 100, a child that is not flexible gets 100 and
            // a flexible one gets 180. A min above inner wins and the child sticks out.
            float required = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            float start = startOffset(required);
            if (control) {
                c->SetInsetAndSizeFromParentEdge(edge, start, required);
            } else {
                // The child keeps its size and is aligned inside the slot it would have filled.
                float own = c->sizeDelta[axis];
                c->SetInsetAndSizeFromParentEdge(edge, start + (required - own) * alignment, own);
            }
        }
        return;
    }

    float tmin, tpref, tflex;
    Totals(axis, tmin, tpref, tflex);
    float pos = padStart;
    // tpref already contains the padding that startOffset() adds, so it is taken off first. With a
    // flexible child the spare room is handed out instead, and the row starts at the padding.
    if (tflex == 0 && tpref < size) pos = startOffset(tpref - pad);
    float minMaxLerp = 0, flexMul = 0;
    // Shares a shortage evenly: size 150 between totals 100 and 200 gives 0.5, so a child with min
    // 40 and preferred 80 gets 60. Below the total min it stays 0 and the children overflow. The
    // test avoids dividing by zero when the totals are equal.
    if (tmin != tpref) minMaxLerp = std::clamp((size - tmin) / (tpref - tmin), 0.0f, 1.0f);
    // Room beyond the preferred total is split by flexible weight: size 300, preferred 200 and
    // total weight 2 give 50 per unit.
    if (size > tpref && tflex > 0) flexMul = (size - tpref) / tflex;
    for (RectTransform* c : children) {
        LayoutSizes s = LayoutSizes::Of(c, axis, control, expand);
        float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexMul;
        if (control) {
            c->SetInsetAndSizeFromParentEdge(edge, pos, childSize);
        } else {
            float own = c->sizeDelta[axis];
            c->SetInsetAndSizeFromParentEdge(edge, pos + (childSize - own) * alignment, own);
        }
        // Moves on by the slot, not by the child's own size, so an uncontrolled child still takes
        // up its whole share.
        pos += childSize + spacing;
    }
}

void LayoutGroup::SetLayout() {
    SetAxis(0);
    SetAxis(1);
}

namespace {

// The groups and fitters of one root canvas (nullptr: outside every canvas),
// in hierarchy order, with the rectangles, children, layout elements and
// texts their layout reads and writes. All of these stay the same objects
// while the hierarchy and the components do.
struct CanvasLayout {
    Canvas* root = nullptr;
    std::vector<LayoutGroup*> groups;
    std::vector<ContentSizeFitter*> fitters;
    std::vector<const RectTransform*> rects;  // each once
    std::vector<const GameObject*> children;  // of the groups
    std::vector<const LayoutElement*> elements;
    std::vector<const Text*> texts;
    // Every value the layout reads and writes, as the last layout left them.
    std::vector<uint32_t> laidOut;
    // Compares pointers in order, not values, so a mere reordering counts as different parts and
    // leads to a new layout.
    bool SameParts(const CanvasLayout& o) const {
        return root == o.root && groups == o.groups && fitters == o.fitters && rects == o.rects &&
               children == o.children && elements == o.elements && texts == o.texts;
    }
};

// state is a scratch buffer, kept to reuse its memory. passes counts canvases laid out, not calls
// to LayoutAll().
struct LayoutCache {
    uint64_t hierarchy = 0, components = 0;
    std::vector<CanvasLayout> canvases;
    std::vector<uint32_t> state;
    uint64_t passes = 0;
};

LayoutCache& Cache() {
    static LayoutCache cache;
    return cache;
}

// Flattens values into 32-bit words so that two states compare as plain vectors. Creating a writer
// empties the buffer it is given.
class StateWriter {
public:
    explicit StateWriter(std::vector<uint32_t>& out) : out_(out) { out_.clear(); }
    // Copies raw bytes, so the type's size must be a multiple of 4. A bool is too small for that
    // and has its own overload.
    template <class T> void Add(const T& v) {
        static_assert(sizeof(T) % 4 == 0);
        const size_t at = out_.size();
        out_.resize(at + sizeof(T) / 4);
        std::memcpy(out_.data() + at, &v, sizeof v);
    }
    void Add(bool b) { out_.push_back(b ? 1u : 0u); }
    void Add(int i) { out_.push_back(static_cast<uint32_t>(i)); }
    // The length goes first and zero bytes fill the last word, so neighbouring values cannot run
    // together: 5 characters take 1 + (5 + 3) / 4 = 3 words.
    void Add(const std::string& s) {
        const size_t at = out_.size();
        out_.resize(at + 1 + (s.size() + 3) / 4, 0u);
        out_[at] = static_cast<uint32_t>(s.size());
        std::memcpy(out_.data() + at + 1, s.data(), s.size());
    }

private:
    std::vector<uint32_t>& out_;
};

// Everything the canvas' layout reads, and everything it writes: when this
// is as the canvas' last layout left it, laying it out again would write the
// values it already holds.
void State(const CanvasLayout& c, std::vector<uint32_t>& out) {
    StateWriter w(out);
    w.Add(Screen::width), w.Add(Screen::height);
    if (c.root) {
        w.Add(static_cast<int>(c.root->scaleMode)), w.Add(c.root->referenceResolution);
        w.Add(c.root->matchWidthOrHeight), w.Add(c.root->constantScaleFactor);
    }
    for (const LayoutGroup* g : c.groups) {
        w.Add(g->enabled), w.Add(g->padding), w.Add(g->spacing), w.Add(static_cast<int>(g->childAlignment));
        w.Add(g->childControlWidth), w.Add(g->childControlHeight), w.Add(g->childForceExpandWidth);
        w.Add(g->childForceExpandHeight), w.Add(g->reverseArrangement);
    }
    for (const ContentSizeFitter* f : c.fitters)
        w.Add(f->enabled), w.Add(static_cast<int>(f->horizontalFit)), w.Add(static_cast<int>(f->verticalFit));
    // LayoutChildren() skips inactive children, so toggling one has to change the state.
    for (const GameObject* child : c.children) w.Add(child->activeSelf());
    for (const RectTransform* rt : c.rects) {
        w.Add(rt->anchorMin), w.Add(rt->anchorMax), w.Add(rt->pivot), w.Add(rt->anchoredPosition);
        w.Add(rt->sizeDelta);
    }
    for (const LayoutElement* e : c.elements) {
        w.Add(e->enabled), w.Add(e->ignoreLayout), w.Add(e->minWidth), w.Add(e->minHeight);
        w.Add(e->preferredWidth), w.Add(e->preferredHeight), w.Add(e->flexibleWidth), w.Add(e->flexibleHeight);
    }
    for (const Text* t : c.texts) {
        const bool on = t->isActiveAndEnabled();
        w.Add(on);
        // An inactive text is not measured, so edits to it need not cause a layout; its flag
        // brings them in once it is active again.
        if (!on) continue;
        w.Add(t->font.get()), w.Add(t->fontSize), w.Add(static_cast<int>(t->fontStyle)), w.Add(t->lineSpacing);
        w.Add(t->text);
    }
}

const GameObject* ParentObject(const GameObject* go) {
    return go->transform->parent() ? go->transform->parent()->gameObject : nullptr;
}

// Sorts the active groups and fitters by root canvas, with the objects their layout touches.
// Disabled groups are kept, since State() records their flag.
void Collect(Scene& scene, LayoutCache& cache) {
    std::vector<CanvasLayout> old = std::move(cache.canvases);
    cache.canvases.clear();
    // Runs parallel to cache.canvases, one set per canvas; slot() grows both together.
    std::vector<std::unordered_set<const void*>> seen;
    auto slot = [&](Canvas* root) -> size_t {
        for (size_t i = 0; i < cache.canvases.size(); ++i)
            if (cache.canvases[i].root == root) return i;
        cache.canvases.emplace_back().root = root;
        seen.emplace_back();
        return cache.canvases.size() - 1;
    };
    for (GameObject* go : scene.AllObjectsInHierarchyOrder()) {
        if (!go->activeInHierarchy()) continue;
        const auto& groups = go->GetComponents<LayoutGroup>();
        const auto& fitters = go->GetComponents<ContentSizeFitter>();
        if (groups.empty() && fitters.empty()) continue;
        Canvas* canvas = go->GetComponentInParent<Canvas>();
        const size_t i = slot(canvas ? canvas->rootCanvas() : nullptr);
        // Taken after slot(), which may grow the vector and move its elements.
        CanvasLayout& c = cache.canvases[i];
        // True the first time a non-null pointer is met for this canvas. A child that is itself a
        // group is reached twice, as a child and on its own turn, and must be written once.
        auto once = [&](const void* p) { return p && seen[i].insert(p).second; };
        auto text = [&](const GameObject* g) {
            if (const Text* t = g->GetComponent<Text>(); once(t)) c.texts.push_back(t);
        };
        c.groups.insert(c.groups.end(), groups.begin(), groups.end());
        c.fitters.insert(c.fitters.end(), fitters.begin(), fitters.end());
        // The rectangles this object's own rectangle is made from, up to its root canvas.
        for (const GameObject* p = go; p; p = ParentObject(p)) {
            if (const RectTransform* rt = p->GetComponent<RectTransform>(); once(rt)) c.rects.push_back(rt);
            // The root canvas's own rectangle is included before the walk stops.
            if (const Canvas* pc = p->GetComponent<Canvas>(); pc && pc->isRootCanvas()) break;
        }
        text(go);
        // For an object with fitters alone, the children are not recorded.
        if (groups.empty()) continue;
        for (const Transform* t : go->transform->children()) {
            const GameObject* child = t->gameObject;
            if (once(child)) c.children.push_back(child);
            if (const RectTransform* rt = child->GetComponent<RectTransform>(); once(rt)) c.rects.push_back(rt);
            if (const LayoutElement* e = child->GetComponent<LayoutElement>(); once(e)) c.elements.push_back(e);
            text(child);
        }
    }
    // A canvas made of the same parts keeps what its last layout left.
    for (CanvasLayout& c : cache.canvases)
        for (CanvasLayout& o : old)
            if (c.SameParts(o)) c.laidOut = std::move(o.laidOut);
}

}  // namespace

uint64_t LayoutGroup::CanvasesLaidOut() { return Cache().passes; }

// May be called several times a frame; when nothing has changed, a repeated call costs just the
// snapshots and their comparison.
void LayoutGroup::LayoutAll() {
    Runtime* rt = Runtime::Current();
    if (!rt || !rt->HasScene()) return;
    LayoutCache& cache = Cache();
    // Checked before the cached raw pointers are used, since a change in the hierarchy or the
    // components can leave them stale.
    if (cache.hierarchy != GameObject::HierarchyVersion() || cache.components != GameObject::ComponentsVersion()) {
        Collect(rt->scene(), cache);
        cache.hierarchy = GameObject::HierarchyVersion();
        cache.components = GameObject::ComponentsVersion();
    }
    for (CanvasLayout& c : cache.canvases) {
        State(c, cache.state);
        // A newly collected canvas has an empty laidOut, which never matches because a state holds
        // at least the screen size.
        if (cache.state == c.laidOut) continue;
        // Sizes bottom-up (children measured before their parents), positions top-down.
        for (auto it = c.fitters.rbegin(); it != c.fitters.rend(); ++it)
            if ((*it)->enabled) (*it)->SetLayout();
        for (LayoutGroup* g : c.groups)
            if (g->enabled) g->SetLayout();
        // Read again after the layout, because the layout itself writes rectangles; keeping the
        // earlier snapshot would make the next call see a change and repeat the work.
        State(c, c.laidOut);
        ++cache.passes;
    }
}

}  // namespace engine
