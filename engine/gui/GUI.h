#pragma once
// The immediate-mode GUI pass (Dear ImGui underneath). Call these only from
// Component::OnGUI; elsewhere they do nothing. Rectangles are GUI
// coordinates: pixels with the origin at the top left of the screen and y
// growing downwards, or, inside a window's draw function, relative to that
// window's top-left corner (title bar included).
//
// Like other immediate-mode GUIs, state lives with the caller: Button returns
// true in the frame the pointer is released over it after pressing it there,
// and Window returns the rectangle the player has dragged it to, which the
// caller passes back in the next frame to keep it there.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/core/TextAnchor.h"

namespace engine {

class Texture;

struct GUIStyle {
    int fontSize = 0;  // pixels; 0 = the GUI's default size
    Color textColor = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = true;
    bool clip = true;  // false lets text run past its rect (overlays sized by screen fractions)
};

class GUI {
public:
    enum class ScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

    // A dark panel with its text centred at the top.
    static void Box(const Rect& rect, const std::string& text);
    // Text inside rect, clipped to it; upper left and wrapped unless the style says otherwise.
    static void Label(const Rect& rect, const std::string& text);
    static void Label(const Rect& rect, const std::string& text, const GUIStyle& style);
    static bool Button(const Rect& rect, const std::string& text);
    // A button showing a picture instead of text.
    static bool Button(const Rect& rect, const std::shared_ptr<Texture>& image);
    // imageAspect (width / height) is used by the fitting modes; 0 takes the texture's own.
    static void DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture,
                            ScaleMode scaleMode = ScaleMode::StretchToFill, bool alphaBlend = true,
                            float imageAspect = 0.0f);
    // A filled convex polygon (points in order, GUI coordinates), e.g. an arrow
    // head; recorded under `name` with its bounding rectangle.
    static void FillPolygon(const std::vector<Vector2>& points, const Color& color, const std::string& name);
    // A window with a title bar, drawn by draw(id) with rectangles relative to
    // the window. The title bar drags it; the returned rect is where it is now.
    static Rect Window(int id, const Rect& rect, const std::function<void(int)>& draw, const std::string& title);
    // Inside a window's draw function: lets the player drag it by any free spot.
    static void DragWindow();

private:
    // The service while its GUI pass runs; nullptr (and one log line) otherwise.
    static class GuiService* Active();
};

}  // namespace engine
