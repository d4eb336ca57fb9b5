/*
 * Turns immediate-mode GUI calls into Dear ImGui drawing and notes what was put on screen in
 * GuiService. A control such as Button asks Active() for the service whose pass is running, drops
 * an unusable rectangle, shifts the rest by the innermost window's origin, draws, then calls
 * Record. Window pushes its origin and id on the service's stacks while its contents run, which is
 * how nested calls find their place. Textures drawn are handed to the service, because ImGui's
 * draw list holds just an id until GuiEnd renders it.
 */
#include "engine/gui/GUI.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/gui/GuiService.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// NaN, infinite, empty and negative rectangles all fail here. Later code counts on it: Image
// divides by the height, and ImGui asserts on an invisible button of zero size.
bool Usable(const Rect& r) {
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height) &&
           r.width > 0 && r.height > 0;
}

ImU32 ToU32(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

// Relies on SharedAtlas loading the small font first and the large one second. Size 24 takes
// Fonts[1] scaled down, size 20 still takes Fonts[0]; the built-in fallback leaves a single font,
// hence the count check.
ImFont* FontFor(float size) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (atlas->Fonts.Size > 1 && size > 20.0f) return atlas->Fonts[1];
    return atlas->Fonts[0];
}

// Text aligned in r (screen pixels), clipped to it.
void DrawText(const Rect& r, const std::string& text, const GUIStyle& style) {
    if (text.empty()) return;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    float size = style.fontSize > 0 ? static_cast<float>(style.fontSize) : ImGui::GetFontSize();
    ImFont* font = FontFor(size);
    // A wrap width of 0 means no wrapping to ImGui.
    float wrap = style.wordWrap ? r.width : 0.0f;
    ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, text.c_str(), text.c_str() + text.size());
    // The anchor is read as row * 3 + column, so the enum's order matters: value 5 is column 2,
    // row 1, giving fx = 1 and fy = 0.5.
    int a = static_cast<int>(style.alignment);
    float fx = (a % 3) * 0.5f, fy = (a / 3) * 0.5f;  // 0 left/top, 0.5 centre, 1 right/bottom
    // Text larger than r gets a negative offset: 120 pixels centred in 100 start 10 pixels left of
    // r, and the clip below cuts both ends.
    ImVec2 pos(r.x + (r.width - extent.x) * fx, r.y + (r.height - extent.y) * fy);
    // Whole pixels keep the glyphs sharp.
    pos.x = std::floor(pos.x);
    pos.y = std::floor(pos.y);
    ImVec4 clip(r.x, r.y, r.x + r.width, r.y + r.height);
    dl->AddText(font, size, pos, ToU32(style.textColor), text.c_str(), text.c_str() + text.size(), wrap,
                style.clip ? &clip : nullptr);
}

// Screen rectangle of a rect given in the coordinates of the window being drawn.
Rect ToScreen(const Rect& r, const std::vector<Vector2>& origins) {
    // Only the innermost origin is added, not the sum, because Window pushes positions that are
    // already in screen pixels.
    Vector2 o = origins.empty() ? Vector2(0, 0) : origins.back();
    return {r.x + o.x, r.y + o.y, r.width, r.height};
}

// The behaviour of a button: pressed on release over it after pressing it there.
bool ButtonBehaviour(const std::string& key, const Rect& screen, bool& hovered, bool& held) {
    // InvisibleButton places itself at the cursor, so the cursor moves first. The key is pushed as
    // an id scope, which lets the buttons share one label without sharing state.
    ImGui::SetCursorScreenPos(ImVec2(screen.x, screen.y));
    ImGui::PushID(key.c_str());
    bool pressed = ImGui::InvisibleButton("##button", ImVec2(screen.width, screen.height));
    // Both queries refer to the last item submitted, so nothing may come between them and the
    // button.
    hovered = ImGui::IsItemHovered();
    held = ImGui::IsItemActive();
    ImGui::PopID();
    return pressed;
}

void ButtonFrame(const Rect& screen, bool hovered, bool held) {
    // A button held with the pointer slid off it falls back to the plain colour, showing that
    // letting go there will not press it.
    ImGuiCol col = held && hovered ? ImGuiCol_ButtonActive : hovered ? ImGuiCol_ButtonHovered : ImGuiCol_Button;
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(screen.x, screen.y),
                                              ImVec2(screen.x + screen.width, screen.y + screen.height),
                                              ImGui::GetColorU32(col), ImGui::GetStyle().FrameRounding);
}

void* TextureId(const Texture& t) {
    // Only a window with a GL context has texture names; headless runs draw nothing.
    return reinterpret_cast<void*>(static_cast<intptr_t>(RenderService::TextureHandle(t)));
}

// ScaleToFit shrinks the quad, ScaleAndCrop narrows the texture coordinates, and StretchToFill
// changes neither. The texture must not be null and the rectangle must have a height; callers
// check both.
void Image(std::vector<std::shared_ptr<Texture>>& held, const Rect& screen, const std::shared_ptr<Texture>& texture, GUI::ScaleMode mode,
           float imageAspect) {
    // A positive imageAspect wins, then the texture's own; a texture without height counts as
    // square.
    float aspect = imageAspect > 0 ? imageAspect
                   : texture->height > 0 ? static_cast<float>(texture->width) / texture->height
                                         : 1.0f;
    ImVec2 p0(screen.x, screen.y), p1(screen.x + screen.width, screen.y + screen.height);
    // Rows are stored bottom-up, so the picture's top is v = 1.
    ImVec2 uv0(0, 1), uv1(1, 0);
    const float rectAspect = screen.width / screen.height;
    if (mode == GUI::ScaleMode::ScaleToFit) {
        if (aspect > rectAspect) {
            // Wider than the rect: aspect 2 in a 100 by 100 rect gives h = 50, leaving 25 pixels
            // free above and below.
            float h = screen.width / aspect;
            p0.y += (screen.height - h) * 0.5f;
            p1.y = p0.y + h;
        } else {
            float w = screen.height * aspect;
            p0.x += (screen.width - w) * 0.5f;
            p1.x = p0.x + w;
        }
    } else if (mode == GUI::ScaleMode::ScaleAndCrop) {
        if (aspect > rectAspect) {
            // Aspect 2 in a square rect keeps half the width, u from 0.25 to 0.75.
            float keep = rectAspect / aspect;
            uv0.x = (1 - keep) * 0.5f;
            uv1.x = uv0.x + keep;
        } else {
            // uv1.y is the bottom edge and the smaller v, so it is set first: keep = 0.5 gives v =
            // 0.25 at the bottom and 0.75 at the top.
            float keep = aspect / rectAspect;
            uv1.y = (1 - keep) * 0.5f;
            uv0.y = uv1.y + keep;
        }
    }
    void* id = TextureId(*texture);
    if (id) ImGui::GetWindowDrawList()->AddImage(id, p0, p1, uv0, uv1);
    held.push_back(texture);  // alive until the frame is drawn
}

}  // namespace

// The flag is per service, so a new one warns again; the static flag covers calls made while there
// is no service at all.
GuiService* GUI::Active() {
    GuiService* s = Runtime::CurrentService<GuiService>();
    if (s && s->inFrame()) return s;
    static bool toldWithoutService = false;
    bool& told = s ? s->toldOutside_ : toldWithoutService;
    if (!told) Log::Warning("GUI calls outside the GUI pass (OnGUI) are ignored");
    told = true;
    return nullptr;
}

void GUI::Box(const Rect& rect, const std::string& text) {
    GuiService* s = Active();
    if (!s || !Usable(rect)) return;
    Rect r = ToScreen(rect, s->origins_);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), IM_COL32(20, 20, 20, 160), 3.0f);
    dl->AddRect(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), IM_COL32(255, 255, 255, 50), 3.0f);
    GUIStyle style;
    style.alignment = TextAnchor::UpperCenter;
    // The inset keeps the caption off the border, while Record below gets the full panel.
    DrawText({r.x + 4, r.y + 3, r.width - 8, r.height - 6}, text, style);
    s->Record(GuiService::Item::Kind::Box, r, text);
}

void GUI::Label(const Rect& rect, const std::string& text) { Label(rect, text, GUIStyle{}); }

void GUI::Label(const Rect& rect, const std::string& text, const GUIStyle& style) {
    GuiService* s = Active();
    if (!s || !Usable(rect)) return;
    Rect r = ToScreen(rect, s->origins_);
    DrawText(r, text, style);
    s->Record(GuiService::Item::Kind::Label, r, text);
}

bool GUI::Button(const Rect& rect, const std::string& text) {
    GuiService* s = Active();
    if (!s || !Usable(rect)) return false;
    Rect r = ToScreen(rect, s->origins_);
    bool hovered = false, held = false;
    // ControlKey counts repeats, so call it once per button and frame. The behaviour runs before
    // the drawing because the frame colour depends on hovered and held.
    bool pressed = ButtonBehaviour(s->ControlKey(text, r), r, hovered, held);
    ButtonFrame(r, hovered, held);
    GUIStyle style;
    style.alignment = TextAnchor::MiddleCenter;
    style.wordWrap = false;
    DrawText(r, text, style);
    s->Record(GuiService::Item::Kind::Button, r, text);
    return pressed;
}

bool GUI::Button(const Rect& rect, const std::shared_ptr<Texture>& image) {
    GuiService* s = Active();
    if (!s || !Usable(rect)) return false;
    Rect r = ToScreen(rect, s->origins_);
    const std::string name = image ? image->name : "";
    bool hovered = false, held = false;
    // The prefix keeps a picture's key apart from that of a text button with the same words. A
    // null image still gives a working button, with an empty frame and name.
    bool pressed = ButtonBehaviour(s->ControlKey("image:" + name, r), r, hovered, held);
    ButtonFrame(r, hovered, held);
    // Two pixels of frame show on each side; the minimum of 1 keeps the size positive for Image,
    // as a height of 3 would otherwise become -1.
    if (image) Image(s->heldTextures_, {r.x + 2, r.y + 2, std::max(1.0f, r.width - 4), std::max(1.0f, r.height - 4)}, image,
                     ScaleMode::ScaleToFit, 0.0f);
    s->Record(GuiService::Item::Kind::Button, r, name);
    return pressed;
}

void GUI::DrawTexture(const Rect& rect, const std::shared_ptr<Texture>& texture, ScaleMode scaleMode,
                      bool alphaBlend, float imageAspect) {
    (void)alphaBlend;  // ImGui always blends; opaque pictures look the same either way
    GuiService* s = Active();
    if (!s || !texture || !Usable(rect)) return;
    Rect r = ToScreen(rect, s->origins_);
    Image(s->heldTextures_, r, texture, scaleMode, imageAspect);
    s->Record(GuiService::Item::Kind::Texture, r, texture->name);
}

void GUI::FillPolygon(const std::vector<Vector2>& points, const Color& color, const std::string& name) {
    GuiService* s = Active();
    if (!s || points.size() < 3) return;
    const Vector2 o = s->origins_.empty() ? Vector2(0, 0) : s->origins_.back();
    std::vector<ImVec2> pts;
    // The bounds start inside out so that the first point replaces them. A triangle (0,0), (10,0),
    // (5,8) in a window at (100,50) is recorded as {100, 50, 10, 8}.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const Vector2& p : points) {
        pts.emplace_back(p.x + o.x, p.y + o.y);
        x0 = std::min(x0, pts.back().x), y0 = std::min(y0, pts.back().y);
        x1 = std::max(x1, pts.back().x), y1 = std::max(y1, pts.back().y);
    }
    ImGui::GetWindowDrawList()->AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), ToU32(color));
    s->Record(GuiService::Item::Kind::Shape, {x0, y0, x1 - x0, y1 - y0}, name);
}

Rect GUI::Window(int id, const Rect& rect, const std::function<void(int)>& draw, const std::string& title) {
    GuiService* s = Active();
    if (!s || !Usable(rect)) return rect;
    // Created on first use. The reference stays valid if draw opens further windows, since
    // std::map does not move its elements.
    auto& state = s->windows_[id];
    // A rect that is not the one handed back last frame is a move by the caller.
    if (!state.seen || !(rect == state.returned)) ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(rect.width, rect.height), ImGuiCond_Always);
    // ImGui hashes a name from the ### on, so the title can change without the window losing its
    // identity.
    const std::string name = title + "###GUIWindow" + std::to_string(id);
    ImGui::Begin(name.c_str(), nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoScrollbar |
                     ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoSavedSettings);
    // Read after Begin, when a position set above or a drag has taken effect.
    ImGuiWindow* w = ImGui::GetCurrentWindow();
    Rect screen{w->Pos.x, w->Pos.y, rect.width, rect.height};
    // Recorded before its own id is pushed, so the item carries the id of the enclosing window, or
    // -1.
    s->Record(GuiService::Item::Kind::Window, screen, title);
    s->origins_.push_back({w->Pos.x, w->Pos.y});
    s->windowIds_.push_back(id);
    // Contents may use the whole window, title bar included.
    ImGui::PushClipRect(w->Pos, ImVec2(w->Pos.x + w->Size.x, w->Pos.y + w->Size.y), false);
    // A destructor does the closing, so the stacks and ImGui stay balanced even if draw throws.
    // The clip rectangle belongs to this window and must be popped before End.
    struct Close {
        GuiService* s;
        ~Close() {
            ImGui::PopClipRect();
            s->origins_.pop_back();
            s->windowIds_.pop_back();
            ImGui::End();
        }
    } close{s};
    if (draw) draw(id);
    // Compared with the caller's rect next frame: passing it back unchanged leaves the position to
    // ImGui, any difference moves the window.
    state.returned = screen;
    state.seen = true;
    return screen;
}

void GUI::DragWindow() {
    GuiService* s = Active();
    // The bottom entry, -1, stands for the full-screen host, so fewer than two means no window is
    // open.
    if (!s || s->windowIds_.size() < 2) return;
    ImGuiContext& g = *GImGui;
    // Ids of 0 mean no control has claimed the pointer. Only controls submitted earlier can have
    // done so, so call this after the window's buttons, or it takes their clicks.
    if (ImGui::IsWindowHovered() && ImGui::IsMouseClicked(0) && g.ActiveId == 0 && g.HoveredId == 0)
        ImGui::StartMouseMovingWindow(ImGui::GetCurrentWindow());
}

}  // namespace engine
