#pragma once
// Development scene helper: a draggable window of the immediate-mode GUI pass
// with a label, a button that counts its presses and a picture.
//
// Scene settings: "rect" [x, y, w, h] (GUI pixels, origin top left), "title", "picture".
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class GalleryGuiWindow : public Component {
public:
    Rect rect{12, 12, 270, 104};
    std::string title = "GUI pass";
    std::shared_ptr<Texture> picture;
    int presses = 0;

    void OnGUI() override;
    void Deserialize(const Settings& s) override;
};

}  // namespace engine
