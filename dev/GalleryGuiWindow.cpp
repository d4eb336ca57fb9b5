/*
 * Draws an immediate-mode window: the rectangle goes in, and the returned one is kept so that a
 * drag carries over to the next pass.
 */
#include "dev/GalleryGuiWindow.h"

#include "engine/gui/GUI.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"

namespace engine {

REGISTER_COMPONENT(GalleryGuiWindow);

void GalleryGuiWindow::OnGUI() {
    rect = GUI::Window(
        7, rect,
        [this](int) {
            GUI::Label({10, 28, 250, 22}, "Presses · Нажатий: " + std::to_string(presses));
            if (GUI::Button({10, 56, 120, 36}, "Press")) ++presses;
            if (picture) GUI::DrawTexture({140, 56, 120, 36}, picture, GUI::ScaleMode::ScaleToFit);
            // Comes after the controls, so the button handles a press before the drag does.
            GUI::DragWindow();
        },
        title);
}

void GalleryGuiWindow::Deserialize(const Settings& s) {
    auto r = s.Floats("rect");
    // Any other count of numbers keeps the default rectangle.
    if (r.size() == 4) rect = {r[0], r[1], r[2], r[3]};
    s.Read("title", title);
    std::string p = s.String("picture", "");
    if (!p.empty()) picture = Texture::Load(p);
}

}  // namespace engine
