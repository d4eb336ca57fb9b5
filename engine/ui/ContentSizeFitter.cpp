/*
 * Resizes the object's RectTransform, one axis at a time, to the size reported by its layout group
 * or, failing that, its Text. An unconstrained axis keeps its size. The group's sizes must be
 * measured before SetLayout() runs.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

REGISTER_COMPONENT(ContentSizeFitter);

namespace {
ContentSizeFitter::FitMode ParseFit(const std::string& s, ContentSizeFitter::FitMode def) {
    if (s == "Unconstrained") return ContentSizeFitter::FitMode::Unconstrained;
    if (s == "MinSize") return ContentSizeFitter::FitMode::MinSize;
    if (s == "PreferredSize") return ContentSizeFitter::FitMode::PreferredSize;
    // A missing or unknown name keeps the current mode.
    return def;
}
}  // namespace

void ContentSizeFitter::Deserialize(const Settings& s) {
    horizontalFit = ParseFit(s.String("horizontalFit", ""), horizontalFit);
    verticalFit = ParseFit(s.String("verticalFit", ""), verticalFit);
}

void ContentSizeFitter::SetLayout() {
    RectTransform* rt = gameObject->GetComponent<RectTransform>();
    if (!rt) return;
    auto* group = gameObject->GetComponent<LayoutGroup>();
    // A switched-off group is treated as absent, so a Text on the object can decide instead.
    if (group && !group->isActiveAndEnabled()) group = nullptr;
    auto* text = gameObject->GetComponent<Text>();
    for (int axis = 0; axis < 2; ++axis) {
        FitMode mode = axis ? verticalFit : horizontalFit;
        if (mode == FitMode::Unconstrained) continue;
        // Stays 0 when nothing supplies a size, as with MinSize on an object that has only a Text.
        float size = 0;
        if (group) size = mode == FitMode::MinSize ? group->GetMinSize(axis) : group->GetPreferredSize(axis);
        else if (text && mode == FitMode::PreferredSize) size = text->preferredSize()[axis];
        rt->SetSizeWithCurrentAnchors(axis, size);
    }
}

}  // namespace engine
