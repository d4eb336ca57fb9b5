#pragma once
// Sizes its object's rectangle to what the layout group (or Text) on it
// prefers, so a list's content grows with its items. Runs in the layout pass
// right after the object's own layout group measured its children.
//
// Scene settings: "horizontalFit", "verticalFit": "Unconstrained" (default),
// "MinSize", "PreferredSize".
#include "engine/scene/Component.h"

namespace engine {

class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Deserialize(const Settings& s) override;
    // Applies the fit now.
    void SetLayout();
};

}  // namespace engine
