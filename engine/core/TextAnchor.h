#pragma once
// Where a text sits inside its rectangle: shared by UI texts, text meshes and
// the immediate-mode GUI.
#include <string>

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

// "UpperLeft", "MiddleCenter", ... (also "upper-left" style); def when unknown.
TextAnchor ParseTextAnchor(const std::string& name, TextAnchor def = TextAnchor::UpperLeft);

}  // namespace engine
