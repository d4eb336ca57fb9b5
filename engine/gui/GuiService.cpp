/*
 * Owns an ImGui context and brackets each GUI pass with it. GuiBegin feeds in screen size, time
 * and pointer, then opens a full-screen host window; the GUI calls fill items_ and the origin and
 * id stacks; GuiEnd closes leftovers, renders and publishes the items as lastFrame_. The OpenGL
 * backend is set up in the first pass that finds a GL context. It is taken down by the window's
 * close hook or the destructor, and is used only while the GL context that made it is current.
 */
#include "engine/gui/GuiService.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/ShaderPrelude.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

constexpr float kSmallFont = 16.0f;
constexpr float kLargeFont = 32.0f;
// The ## hides the label, and GuiEnd recognises the host window by this exact name.
constexpr const char* kHostName = "##GUI";

// Font atlases are shared by every context made with the same font file, so a
// run (or a test suite) rasterizes the glyphs once.
struct AtlasDeleter {
    // IM_NEW uses ImGui's allocator, so a plain delete would not match it.
    void operator()(ImFontAtlas* a) const { IM_DELETE(a); }
};

// Kept: keyed by the font file itself, so an atlas stays right across
// content roots, and a test suite rasterizes the glyphs once.
struct Atlases {
    std::map<std::string, std::unique_ptr<ImFontAtlas, AtlasDeleter>> byFile;
};

// The contexts borrow the atlas: ImGui does not free one passed to CreateContext, so it has to
// outlive them. A missing font file is cached under the empty name, and a failed one under its
// own, so each is tried once per cache.
ImFontAtlas* SharedAtlas() {
    auto& atlases = Context::Get().Kept<Atlases>().byFile;
    std::string file;
    if (auto f = Resources::Find("Font/DejaVuSans", ".ttf")) file = f->string();
    auto& owned = atlases[file];
    if (owned) return owned.get();
    owned.reset(IM_NEW(ImFontAtlas)());
    ImFontAtlas* atlas = owned.get();
    bool ok = false;
    if (!file.empty()) {
        // Latin and Cyrillic: the game's texts come in both.
        const ImWchar* ranges = atlas->GetGlyphRangesCyrillic();
        ok = atlas->AddFontFromFileTTF(file.c_str(), kSmallFont, nullptr, ranges) &&
             atlas->AddFontFromFileTTF(file.c_str(), kLargeFont, nullptr, ranges);
        // Drops a small font that loaded before the large one failed, so the built-in font becomes
        // Fonts[0].
        if (!ok) atlas->Clear();
    }
    if (!ok) {
        if (!file.empty()) Log::Warning("GUI font " + file + " cannot be read; using the built-in font");
        atlas->AddFontDefault();
    }
    // Headless runs have no backend to build the atlas, and NewFrame needs it built.
    atlas->Build();
    return atlas;
}

// Has the signature of ImGui's error callback. Messages over 511 characters are cut.
void LogImGuiError(void*, const char* fmt, ...) {
    char buf[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof buf, fmt, args);
    va_end(args);
    Log::Warning(std::string("GUI: ") + buf);
}

void ApplyStyle() {
    ImGui::StyleColorsDark();
    ImGuiStyle& s = ImGui::GetStyle();
    s.WindowRounding = 4.0f;
    s.FrameRounding = 3.0f;
    s.WindowBorderSize = 1.0f;
    s.Colors[ImGuiCol_WindowBg] = ImVec4(0.12f, 0.12f, 0.12f, 0.92f);
    s.Colors[ImGuiCol_Button] = ImVec4(0.30f, 0.30f, 0.30f, 0.95f);
    s.Colors[ImGuiCol_ButtonHovered] = ImVec4(0.40f, 0.40f, 0.40f, 1.0f);
    s.Colors[ImGuiCol_ButtonActive] = ImVec4(0.18f, 0.18f, 0.18f, 1.0f);
}

}  // namespace

// Makes the new context current for the setup, since GetIO and ApplyStyle act on the current one,
// then restores the previous context if there was one.
GuiService::GuiService(Runtime& runtime) : runtime_(runtime) {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    context_ = ImGui::CreateContext(SharedAtlas());
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // window places are the caller's state, not a file's
    io.LogFilename = nullptr;
    // ImGui then ignores drags on a window's body; GUI::DragWindow starts those itself.
    io.ConfigWindowsMoveFromTitleBarOnly = true;
    ApplyStyle();
    if (previous) ImGui::SetCurrentContext(previous);
    if (!runtime_.headless())
        closeHook_ = Window::AddCloseHook([this] { ShutdownBackend(); });
}

GuiService::~GuiService() {
    // The hook captures this, so it goes first. The backend must be shut down before
    // DestroyContext, because its data hangs on the ImGui context.
    if (closeHook_) Window::RemoveCloseHook(closeHook_);
    ShutdownBackend();
    ImGui::DestroyContext(context_);
}

// Runs on each pass of a run with a window and returns at once when set up. After a failure
// backend_ stays false, so the next pass tries again.
void GuiService::InitBackend() {
    void* gl = SDL_GL_GetCurrentContext();
    if (backend_ || !gl) return;
    // The GUI's own shaders take this build's #version line ("330 core" or "300 es").
    const std::string version = ShaderPrelude().substr(0, ShaderPrelude().find('\n'));
    if (ImGui_ImplOpenGL3_Init(version.c_str())) {
        backend_ = true;
        backendContext_ = gl;
    } else {
        Log::Error("GUI: the OpenGL drawing could not be set up; the GUI is not drawn");
    }
}

void GuiService::ShutdownBackend() {
    // GL objects can only be freed in the context that made them; once that is
    // gone they went with it.
    if (!backend_ || SDL_GL_GetCurrentContext() != backendContext_) return;
    // The backend finds its data through the current ImGui context, which may be another one when
    // the close hook runs.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::SetCurrentContext(previous == context_ ? context_ : previous);
    backend_ = false;
    backendContext_ = nullptr;
}

void GuiService::GuiBegin() {
    if (inFrame_) return;
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(std::max(1, Screen::width)), static_cast<float>(std::max(1, Screen::height)));
    // ImGui asserts on a zero time step, so a frame without elapsed time counts as 0.0001 seconds.
    io.DeltaTime = std::max(Time::unscaledDeltaTime, 1e-4f);

    // The primary pointer: the mouse (pointer 0) or else the first finger.
    const Touch* pointer = nullptr;
    for (const Touch& t : Input::touches())
        if (t.fingerId == 0) pointer = &t;
    if (!pointer && !Input::touches().empty()) pointer = &Input::touches().front();
    Vector2 pos = pointer ? pointer->position : Input::mousePosition();
    // A lifted pointer still supplies its position but not the button, so ImGui sees the release
    // where it happened.
    bool held = pointer && pointer->phase != TouchPhase::Ended && pointer->phase != TouchPhase::Canceled;
    // Input's y grows upwards and ImGui's downwards: with a height of 600, y = 100 becomes 500.
    io.MousePos = ImVec2(pos.x, static_cast<float>(Screen::height) - pos.y);
    io.MouseDown[0] = held;

    if (!runtime_.headless()) InitBackend();
    if (backend_ && SDL_GL_GetCurrentContext() == backendContext_) ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();

    // Calls outside any window draw into one transparent full-screen window.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    // Begin reads these values, so they are pushed before it and popped right after, leaving the
    // windows opened by game code with the normal style.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin(kHostName, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                     ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar(2);

    inFrame_ = true;
    // One entry each for the host window, so a stack depth of 1 means outside any GUI window.
    origins_.assign(1, Vector2(0, 0));
    windowIds_.assign(1, -1);
    keysThisFrame_.clear();
    items_.clear();
}

void GuiService::GuiEnd() {
    if (!inFrame_) return;
    ImGui::SetCurrentContext(context_);
    ImGuiContext& g = *GImGui;
    // Close what game code left open, then the full-screen window.
    while (g.CurrentWindowStack.Size > 1) {
        // The loop stops at one entry because ImGui's own fallback window sits at the bottom of
        // the stack and is closed by Render.
        const bool host = g.CurrentWindow && std::string(g.CurrentWindow->Name) == kHostName;
        if (!host) LogImGuiError(nullptr, "window \"%s\" was left open", g.CurrentWindow->Name);
        // Pops ids, colours and the like still pushed in this window, which End would otherwise
        // assert on.
        ImGui::ErrorCheckEndWindowRecover(&LogImGuiError);
        ImGui::End();
        if (host) break;
    }
    ImGui::ErrorCheckEndFrameRecover(&LogImGuiError);
    // Needed in headless runs too: it ends the ImGui frame, without which the next NewFrame would
    // fail.
    ImGui::Render();
    if (backend_ && SDL_GL_GetCurrentContext() == backendContext_) ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Released only now, since the draw data just rendered refers to these textures by id.
    heldTextures_.clear();
    // LastFrame therefore keeps showing the finished frame while the next is being recorded.
    lastFrame_.swap(items_);
    items_.clear();
    origins_.clear();
    windowIds_.clear();
    inFrame_ = false;
}

void GuiService::Record(Item::Kind kind, const Rect& screenRect, const std::string& text) {
    items_.push_back({kind, screenRect, text, windowIds_.empty() ? -1 : windowIds_.back()});
}

// "OK" at 10,20 sized 80 by 24 outside any window gives "OK|10,20,80,24|-1#0", and an identical
// second one ends in #1. Fractions are cut off, so x = 10.2 and 10.9 give the same key.
std::string GuiService::ControlKey(const std::string& text, const Rect& rect) {
    char where[96];
    // Five ints of up to 11 characters, five separators and the terminator need at most 61 bytes.
    std::snprintf(where, sizeof where, "|%d,%d,%d,%d|%d", static_cast<int>(rect.x), static_cast<int>(rect.y),
                  static_cast<int>(rect.width), static_cast<int>(rect.height), windowIds_.empty() ? -1 : windowIds_.back());
    std::string key = text + where;
    int n = keysThisFrame_[key]++;
    return key + "#" + std::to_string(n);
}

REGISTER_SERVICE(GuiService, ServiceRank::Gui);

}  // namespace engine
