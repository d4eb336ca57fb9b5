#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Settings.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

REGISTER_COMPONENT(HorizontalLayoutGroup);
REGISTER_COMPONENT(VerticalLayoutGroup);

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

LayoutSizes LayoutSizes::Of(RectTransform* child, int axis, bool controlSize, bool forceExpand) {
    LayoutSizes out;
    if (!controlSize) {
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
        out.preferred = std::max(min, pref);
        out.flexible = flex;
    }
    if (forceExpand) out.flexible = std::max(out.flexible, 1.0f);
    return out;
}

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

void LayoutGroup::Totals(int axis, float& tmin, float& tpref, float& tflex) const {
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

void LayoutGroup::SetAxis(int axis) {
    bool along = (axis == 1) == isVertical();
    bool control = axis ? childControlHeight : childControlWidth;
    bool expand = axis ? childForceExpandHeight : childForceExpandWidth;
    Rect r = RectTransform::LocalRectOf(gameObject);
    float size = axis ? r.height : r.width;
    float padStart = axis ? padding.top : padding.left;
    float pad = axis ? padding.vertical() : padding.horizontal();
    int a = static_cast<int>(childAlignment);
    float alignment = axis ? (a / 3) * 0.5f : (a % 3) * 0.5f;  // 0 = left / top
    auto startOffset = [&](float required) { return padStart + (size - (required + pad)) * alignment; };
    int edge = axis ? 2 : 0;  // top or left
    auto children = LayoutChildren();

    if (!along) {
        float inner = size - pad;
        for (RectTransform* c : children) {
            LayoutSizes s = LayoutSizes::Of(c, axis, control, expand);
            float required = std::clamp(inner, s.min, s.flexible > 0 ? size : s.preferred);
            float start = startOffset(required);
            if (control) {
                c->SetInsetAndSizeFromParentEdge(edge, start, required);
            } else {
                float own = c->sizeDelta[axis];
                c->SetInsetAndSizeFromParentEdge(edge, start + (required - own) * alignment, own);
            }
        }
        return;
    }

    float tmin, tpref, tflex;
    Totals(axis, tmin, tpref, tflex);
    float pos = padStart;
    if (tflex == 0 && tpref < size) pos = startOffset(tpref - pad);
    float minMaxLerp = 0, flexMul = 0;
    if (tmin != tpref) minMaxLerp = std::clamp((size - tmin) / (tpref - tmin), 0.0f, 1.0f);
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
        pos += childSize + spacing;
    }
}

void LayoutGroup::SetLayout() {
    SetAxis(0);
    SetAxis(1);
}

void LayoutGroup::LayoutAll() {
    Runtime* rt = Runtime::Current();
    if (!rt || !rt->HasScene()) return;
    std::vector<LayoutGroup*> groups;
    std::vector<ContentSizeFitter*> fitters;
    for (GameObject* go : rt->scene().AllObjectsInHierarchyOrder()) {
        if (!go->activeInHierarchy()) continue;
        for (LayoutGroup* g : go->GetComponents<LayoutGroup>())
            if (g->enabled) groups.push_back(g);
        for (ContentSizeFitter* f : go->GetComponents<ContentSizeFitter>())
            if (f->enabled) fitters.push_back(f);
    }
    if (groups.empty() && fitters.empty()) return;
    // Sizes bottom-up (children measured before their parents), positions top-down.
    for (auto it = fitters.rbegin(); it != fitters.rend(); ++it) (*it)->SetLayout();
    for (LayoutGroup* g : groups) g->SetLayout();
}

}  // namespace engine
