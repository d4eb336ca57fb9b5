#pragma once
// Runs the GUI pass: starts a Dear ImGui frame before the OnGUI calls (screen
// size, frame time and the primary pointer from engine::Input) and renders it
// after them, drawing with OpenGL when a window with a GL context exists.
// Headless runs keep a full ImGui context, so OnGUI code behaves the same in
// tests; they only skip the drawing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/gui/GUI.h"
#include "engine/scene/Runtime.h"

struct ImGuiContext;

namespace engine {

class GuiService : public Service {
public:
    explicit GuiService(Runtime& runtime);
    ~GuiService() override;
    const char* Name() const override { return "GuiService"; }
    void GuiBegin() override;
    void GuiEnd() override;

    // True between GuiBegin and GuiEnd.
    bool inFrame() const { return inFrame_; }

    // What a frame's GUI calls put on screen, in call order (for tests and tools).
    struct Item {
        enum class Kind { Box, Label, Button, Texture, Window, Shape } kind;
        Rect rect;         // screen pixels, origin top left
        std::string text;  // caption, label text, window title, or the texture's name
        int window = -1;   // id of the window it was drawn in; -1 for none
    };
    const std::vector<Item>& LastFrame() const { return lastFrame_; }

private:
    friend class GUI;
    struct WindowState {
        Rect returned;
        bool seen = false;
    };
    void InitBackend();
    void ShutdownBackend();
    void Record(Item::Kind kind, const Rect& screenRect, const std::string& text);
    // A stable ImGui id for a control: its text and rectangle, counted when repeated.
    std::string ControlKey(const std::string& text, const Rect& rect);

    Runtime& runtime_;
    ImGuiContext* context_ = nullptr;
    bool inFrame_ = false;
    bool backend_ = false;
    bool toldOutside_ = false;  // a GUI call outside the pass was reported
    void* backendContext_ = nullptr;  // the GL context the backend was set up in
    int closeHook_ = 0;
    std::vector<Vector2> origins_;    // top-left of the GUI window being drawn
    std::vector<int> windowIds_;
    std::map<int, WindowState> windows_;
    std::map<std::string, int> keysThisFrame_;
    std::vector<std::shared_ptr<Texture>> heldTextures_;  // drawn this frame
    std::vector<Item> items_, lastFrame_;
};

}  // namespace engine
