/*
 * Owns the SDL window and its GL context, turns SDL events into game input and runs the frame
 * loop. One kept State holds the window, the hooks, the touch ids and a copy of the last frame;
 * Open fills it and Close tears it down. Each pass of the loop pumps events, lets the script act
 * and steps the runtime. The desktop loop then presents the frame, while in a browser the page
 * calls each pass and shows the canvas itself. A static initialiser hands Run and the display
 * check to the game loop.
 */
#include "engine/platform/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#include "engine/render/GLApi.h"
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/GameLoop.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebPage.h"
#include "engine/render/GpuObjects.h"
#include "engine/scene/Runtime.h"
#include "engine/store/PersistentStore.h"
#include "engine/script/ScriptRunner.h"
#include "engine/time/Time.h"

namespace engine {
namespace {

struct State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreen = false;
    // Event hooks and close hooks draw from the same counter, so an id is unique across both lists
    // and is not given out again after a removal.
    int nextHookId = 1;
    std::vector<std::pair<int, Window::EventHook>> eventHooks;
    std::vector<std::pair<int, std::function<void()>>> closeHooks;
    std::map<SDL_FingerID, int> fingers;  // SDL finger -> pointer id (1, 2, ...)
    // A copy of the last presented frame, for scripted screenshots.
    GLuint keptFbo = 0, keptColor = 0;
    // The size the kept renderbuffer was allocated for; 0 makes the next KeepFrame allocate it.
    int keptW = 0, keptH = 0;
    bool kept = false;
};

// Kept: the window and its GL context are a device; only Close() ends them.
State& S() { return Context::Get().Kept<State>(); }

// Uses the drawable size, which on a high-DPI display is larger than the window size in points. A
// zero size leaves the last good one in place, so later code does not divide by or allocate for
// nothing.
void UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(S().window, &w, &h);
    if (w > 0 && h > 0) {
        Screen::width = w;
        Screen::height = h;
    }
}

// Window coordinates (origin top left, in window points) to pixels from the bottom left.
Vector2 ToPixels(float x, float y) {
    // The scale covers high-DPI displays: in a window of 800x600 points with 1600x1200 pixels, a
    // click at (100, 50) becomes (200, 1100).
    int ww = 1, wh = 1;
    SDL_GetWindowSize(S().window, &ww, &wh);
    float sx = static_cast<float>(Screen::width) / std::max(1, ww);
    float sy = static_cast<float>(Screen::height) / std::max(1, wh);
    return {x * sx, static_cast<float>(Screen::height) - y * sy};
}

// SDL gives finger positions as fractions of the window from the top left: (0.25, 0.1) at 1000x500
// pixels becomes (250, 450).
Vector2 FingerPixels(const SDL_TouchFingerEvent& e) {
    return {e.x * Screen::width, (1.0f - e.y) * Screen::height};
}

// Gives a new finger the lowest id not in use, starting at 1 because 0 is the mouse. If fingers
// hold 1 and 2 and the first lifts, the next touch gets 1 again. An unknown finger yields -1
// unless create is set.
int PointerForFinger(SDL_FingerID f, bool create) {
    auto& map = S().fingers;
    if (auto it = map.find(f); it != map.end()) return it->second;
    if (!create) return -1;
    int id = 1;
    while (std::any_of(map.begin(), map.end(), [id](const auto& p) { return p.second == id; })) ++id;
    map[f] = id;
    return id;
}

void Translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Mouse events that SDL makes out of touches are dropped, since the finger events
            // already report them; otherwise one tap would press two pointers.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if (e.type == SDL_MOUSEBUTTONDOWN) Input::QueuePointerDown(0, ToPixels(e.button.x, e.button.y));
            else Input::QueuePointerUp(0, ToPixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // With the left button held the motion belongs to pointer 0's drag; without it there
            // is no pressed pointer to move, so it counts as hover.
            if (e.motion.state & SDL_BUTTON_LMASK) Input::QueuePointerMove(0, ToPixels(e.motion.x, e.motion.y));
            else Input::QueueMouseHover(ToPixels(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN: Input::QueuePointerDown(PointerForFinger(e.tfinger.fingerId, true), FingerPixels(e.tfinger)); break;
        case SDL_FINGERMOTION: {
            int id = PointerForFinger(e.tfinger.fingerId, false);
            // A finger with no recorded press, such as one still down when the map was cleared, is
            // ignored.
            if (id > 0) Input::QueuePointerMove(id, FingerPixels(e.tfinger));
            break;
        }
        case SDL_FINGERUP: {
            int id = PointerForFinger(e.tfinger.fingerId, false);
            if (id > 0) Input::QueuePointerUp(id, FingerPixels(e.tfinger));
            // Erased only after the id has been looked up for the release; from here on the id is
            // free for another finger.
            S().fingers.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
            // Auto-repeat is dropped, so a held key queues one press, and holding F11 does not
            // keep switching the mode.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) Window::ToggleFullscreen();
            Input::QueueKey(SDL_GetKeyName(e.key.keysym.sym), true);
            break;
        case SDL_KEYUP: Input::QueueKey(SDL_GetKeyName(e.key.keysym.sym), false); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                UpdateScreenSize();
            break;
        default: break;
    }
}

void OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("cannot open " + url + ": " + SDL_GetError());
}

}  // namespace

int Window::AddEventHook(EventHook hook) {
    int id = S().nextHookId++;
    S().eventHooks.emplace_back(id, std::move(hook));
    return id;
}

void Window::RemoveEventHook(int id) {
    auto& h = S().eventHooks;
    // An id that is not in the list removes nothing.
    h.erase(std::remove_if(h.begin(), h.end(), [id](auto& p) { return p.first == id; }), h.end());
}

int Window::AddCloseHook(std::function<void()> hook) {
    int id = S().nextHookId++;
    S().closeHooks.emplace_back(id, std::move(hook));
    return id;
}

void Window::RemoveCloseHook(int id) {
    auto& h = S().closeHooks;
    h.erase(std::remove_if(h.begin(), h.end(), [id](auto& p) { return p.first == id; }), h.end());
}

SDL_Window* Window::sdlWindow() { return S().window; }
void* Window::glContext() { return S().context; }

bool Window::Open(int width, int height, const std::string& title) {
    // An open window is kept as it is; the size and title of a second call are not applied.
    if (S().window) return true;
    // Touches arrive as finger events only, the mouse as mouse events only.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("cannot start SDL video: ") + SDL_GetError());
        return false;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2: OpenGL ES 3.0 on the page's canvas.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    // GL attributes have to be set before the window is created, because SDL chooses the pixel
    // format from them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* w = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        Log::Error(std::string("cannot open a window: ") + SDL_GetError());
        // Each failure undoes just the steps that had succeeded, in reverse order, and S() is not
        // yet touched, so isOpen() stays false and Open can be tried again.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        Log::Error(std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(w);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_GL_MakeCurrent(w, ctx);
#ifndef __EMSCRIPTEN__
    // In a browser the page's frame callback paces the frames.
    if (SDL_GL_SetSwapInterval(1) != 0) Log::Info("vsync is not available; frames run free");
#endif
    // Stored before the calls below: UpdateScreenSize reads the window from S().
    S().window = w;
    S().context = ctx;
    S().fullscreen = false;
    S().fingers.clear();
    gpu::ContextCreated();
    UpdateScreenSize();
    Platform::SetUrlOpener(&OpenUrl);
    Log::Info(std::string("window open: ") + std::to_string(Screen::width) + "x" + std::to_string(Screen::height) +
              ", " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", GL " +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    return true;
}

// The order matters: hooks and the GL deletions need the context current, so they come before it
// is released, and the context goes before its window. Hooks stay registered, so they run again if
// a window is reopened and closed. Closing with no window does nothing.
void Window::Close() {
    if (!S().window) return;
    for (auto& [id, hook] : S().closeHooks) hook();
    if (S().keptFbo) {
        glDeleteFramebuffers(1, &S().keptFbo);
        glDeleteRenderbuffers(1, &S().keptColor);
    }
    // GL names mean nothing in another context, so zeroing them makes the next KeepFrame create
    // its objects afresh.
    S().keptFbo = S().keptColor = 0;
    S().keptW = S().keptH = 0;
    S().kept = false;
    gpu::FlushReleases();
    gpu::ContextDestroyed();
    SDL_GL_MakeCurrent(S().window, nullptr);
    SDL_GL_DeleteContext(S().context);
    SDL_DestroyWindow(S().window);
    S().window = nullptr;
    S().context = nullptr;
    S().fingers.clear();
    Platform::SetUrlOpener(nullptr);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Drains the whole queue even after a close request, so events behind it still reach the hooks and
// the input. The store is saved once after the loop, however many close events came.
bool Window::PumpEvents() {
    if (!S().window) return false;
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        // Copy: a hook may add or remove hooks.
        auto hooks = S().eventHooks;
        for (auto& [id, hook] : hooks) hook(e);
        if (e.type == SDL_QUIT ||
            (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
            // The hooks above have seen the close event, but it is not passed on as input.
            open = false;
            continue;
        }
        Translate(e);
    }
    if (!open) PersistentStore::Save();
    return open;
}

void Window::Present() {
    if (S().window) SDL_GL_SwapWindow(S().window);
}

void Window::ToggleFullscreen() {
    if (!S().window) return;
    // Flipped first so the call below can use the new state, and flipped back if SDL refuses,
    // which keeps the flag matching the window.
    S().fullscreen = !S().fullscreen;
    if (SDL_SetWindowFullscreen(S().window, S().fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("cannot switch full screen: ") + SDL_GetError());
        S().fullscreen = !S().fullscreen;
    }
    UpdateScreenSize();
}

namespace {
// Reads the framebuffer `fbo` (0 = the window's, from `buffer`) and writes it as
// PNG; "" when written, else why not (the caller says so, once).
std::string SavePixels(const std::string& path, GLuint fbo, GLenum buffer, int w, int h) {
    // The cast comes first so the product is computed in size_t and not in int.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glReadBuffer(buffer);
    // Rows must follow each other without padding, since the copy below finds them at multiples of
    // w * 4.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);  // bytes R,G,B,A
    if (!s) return SDL_GetError();
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        // GL rows run bottom-up, PNG rows top-down.
        uint8_t* dst = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        // With h = 3, surface row 0 takes GL row 2 and row 2 takes GL row 0. The target steps by
        // pitch, which may exceed w * 4.
        std::memcpy(dst, &rgba[static_cast<size_t>(h - 1 - y) * w * 4], static_cast<size_t>(w) * 4);
        // Blending can leave any alpha in the framebuffer; without this the PNG could come out
        // partly transparent.
        for (int x = 0; x < w; ++x) dst[x * 4 + 3] = 255;
    }
    SDL_UnlockSurface(s);
    // Through a file of our own, so a full disk shows at its flush and close.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        SDL_FreeSurface(s);
        return std::strerror(errno);
    }
    // SDL_FALSE leaves f open when the RWops is freed, so the flush and close below are still ours
    // to check. The 1 passed to IMG_SavePNG_RW makes that call free the RWops.
    SDL_RWops* rw = SDL_RWFromFP(f, SDL_FALSE);
    std::string why;
    if (!rw) why = SDL_GetError();
    else if (IMG_SavePNG_RW(s, rw, 1) != 0) why = IMG_GetError();
    SDL_FreeSurface(s);
    // The first error is the one reported; later ones do not replace it.
    if (std::fflush(f) != 0 && why.empty()) why = std::strerror(errno);
    // fclose stands on the left of the && so that it runs even when an error is already known;
    // swapped, the file would stay open.
    if (std::fclose(f) != 0 && why.empty()) why = std::strerror(errno);
    if (!why.empty()) return why;
    Log::Info("screenshot saved: " + path);
    return "";
}

// For screenshots asked for by the run options, where nobody else reports the reason. The script's
// hook uses SaveKeptFrame instead and gets the reason back as text.
bool SaveOrSay(const std::string& path, GLuint fbo, GLenum buffer, int w, int h) {
    const std::string why = SavePixels(path, fbo, buffer, w, h);
    if (!why.empty()) Log::Error("--screenshot " + LogValue(path) + " not written: " + why);
    return why.empty();
}

// Copies the frame about to be presented, so a later command can still save it.
void KeepFrame() {
    State& st = S();
    const int w = Screen::width, h = Screen::height;
    // The two objects are made once and reused for each later frame until Close deletes them.
    if (!st.keptFbo) {
        glGenFramebuffers(1, &st.keptFbo);
        glGenRenderbuffers(1, &st.keptColor);
    }
    // Storage is allocated again only when the size changed, for instance after a resize or a
    // switch to full screen.
    if (st.keptW != w || st.keptH != h) {
        glBindRenderbuffer(GL_RENDERBUFFER, st.keptColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, st.keptFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, st.keptColor);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        st.keptW = w;
        st.keptH = h;
    }
    // Has to happen before the swap, after which the back buffer's contents are undefined.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, st.keptFbo);
    // A blit is clipped by the scissor test, so a rectangle left over from drawing would let only
    // part of the frame through.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // GL_FRAMEBUFFER resets both the read and the draw binding, so drawing goes to the window
    // again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    st.kept = true;
}

std::string SaveKeptFrame(const std::string& path) {
    if (!S().kept) return "no frame has been drawn yet";
    return SavePixels(path, S().keptFbo, GL_COLOR_ATTACHMENT0, S().keptW, S().keptH);
}
}  // namespace

bool Window::SaveFrame(const std::string& path) {
    // The back buffer holds the frame only until Present, so this must be called before it.
    if (!S().window) return false;
    return SaveOrSay(path, 0, GL_BACK, Screen::width, Screen::height);
}

#ifdef __EMSCRIPTEN__
namespace {
// What the browser's frame callback works on. It lives as long as the page:
// the loop never returns to the caller's stack.
struct BrowserRun {
    Runtime* rt = nullptr;
    RunOptions options;
    script::ScriptRunner script;
    bool scripted = false, fixedStep = false, first = true;
    double last = 0;
};

void BrowserFrame(void* arg) {
    BrowserRun& run = *static_cast<BrowserRun*>(arg);
    if (!Window::PumpEvents()) return;
    run.script.BeforeFrame();
    // Taken after events and script, so the time recorded at the end covers the game step and the
    // frame copy, not those two.
    const double now = emscripten_get_now();
    // The first frame has no earlier time to measure from, so it takes 1/60 s like a fixed step.
    float dt = run.first || run.fixedStep ? 1.0f / 60.0f : static_cast<float>((now - run.last) / 1000.0);
    run.last = now;
    run.first = false;
    // A page left hidden for 5 s gives dt 5.0, which is cut to 0.1 so the game does not leap
    // ahead; the lower bound keeps dt above zero.
    run.rt->StepFrame(std::clamp(dt, 1e-4f, 0.1f));
    if (run.scripted) KeepFrame();
    web::RecordFrame(emscripten_get_now() - now);
}
}  // namespace

// In a browser the page calls a frame when it is about to paint
// (requestAnimationFrame); this returns to the page at once and never ends.
int Window::Run(Runtime& rt, const RunOptions& o) {
    if (!Open(o.width, o.height)) {
        Log::Error("no WebGL 2 context could be made on the page");
        return 1;
    }
    auto* run = new BrowserRun;
    run->rt = &rt;
    // Copied because the caller's options may vanish when the stack unwinds; rt is held by pointer
    // and must outlive the callbacks.
    run->options = o;
    run->scripted = !o.scriptPath.empty();
    LoadScript(run->script, o);
    run->fixedStep = o.fixedStep || run->scripted;
    Time::fixedStep = run->fixedStep;
    script::ScriptRunner::screenshotHook = [](const std::string& file) { return SaveKeptFrame(file); };
    rt.LoadSceneNow(o.scene);
    // Simulated infinite loop: the stack above unwinds, heap objects stay.
    emscripten_set_main_loop_arg(&BrowserFrame, run, 0, 1);
    return 0;
}
#else
int Window::Run(Runtime& rt, const RunOptions& o) {
    if (!Open(o.width, o.height)) {
        Log::Error("no window could be opened; run with --headless to play without one");
        return 1;
    }
    script::ScriptRunner script;
    const bool scripted = !o.scriptPath.empty();
    LoadScript(script, o);
    // A script replays on the headless clock, whatever the frames really take.
    const bool fixedStep = o.fixedStep || scripted;
    // Set before the scene is loaded, so code that runs during the load already sees the right
    // clock mode.
    Time::fixedStep = fixedStep;
    // A scripted screenshot saves the frame last shown, as the commands before
    // it left the game; the copy is only kept when a script runs.
    script::ScriptRunner::screenshotHook = [](const std::string& file) { return SaveKeptFrame(file); };

    rt.LoadSceneNow(o.scene);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    bool first = true, closed = false;
    for (long f = 0;; ++f) {
        // A negative frame count means no limit, and 0 ends the run before any frame is drawn.
        if (o.frames >= 0 && f >= o.frames) break;
        if (!PumpEvents()) {
            closed = true;
            break;
        }
        script.BeforeFrame();
        auto now = Clock::now();
        float dt = first || fixedStep ? 1.0f / 60.0f : std::chrono::duration<float>(now - last).count();
        last = now;
        first = false;
        rt.StepFrame(std::clamp(dt, 1e-4f, 0.1f));

        // Found out before presenting, while the last frame can still be read. With frames = 3 it
        // is true at f = 2. A finished script ends the run only when no frame count was given.
        bool ending = (o.frames >= 0 && f + 1 >= o.frames) || (o.frames < 0 && scripted && script.Finished());
        if (ending && !o.screenshotPath.empty()) SaveFrame(o.screenshotPath);
        // Also before Present, as it copies the back buffer.
        if (scripted) KeepFrame();
        Present();
        if (ending) break;
    }
    // Closed by the player: the last frame is already on screen.
    if (closed && !o.screenshotPath.empty()) {
        // No new frame has been drawn since the last swap, so the back buffer is of no use here. A
        // scripted run has its kept copy; otherwise the front buffer is read.
        if (S().kept) SaveOrSay(o.screenshotPath, S().keptFbo, GL_COLOR_ATTACHMENT0, S().keptW, S().keptH);
        else SaveOrSay(o.screenshotPath, 0, GL_FRONT, Screen::width, Screen::height);
    }
    // The kept frame goes away in Close, so the hook that reads it is withdrawn first.
    script::ScriptRunner::screenshotHook = nullptr;
    Close();
    return 0;
}
#endif

std::string Window::Unavailable() {
#ifdef __EMSCRIPTEN__
    return "";  // the page's canvas is the window
#endif
    // A variable that is set but empty counts as not set.
    const auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    const std::string headless =
        "; play without a window with --headless, or on a virtual screen: xvfb-run -a galleys ...";
    // A driver asked for by name (the offscreen or dummy one of a test) is the caller's choice.
    if (set("SDL_VIDEODRIVER")) {
        // Starts the video driver just to see whether it works and shuts it down again; Open does
        // the real start.
        if (SDL_VideoInit(nullptr) != 0)
            return std::string("no window: SDL's video driver \"") + std::getenv("SDL_VIDEODRIVER") +
                   "\" does not start (" + SDL_GetError() + ")" + headless;
        SDL_VideoQuit();
        return "";
    }
    // Left to itself SDL falls back to an invisible offscreen window, so only the
    // drivers that show something are tried: X11 or Wayland where their display
    // is named, else the console's own screen (KMS/DRM).
    std::vector<const char*> drivers;
    if (set("DISPLAY")) drivers.push_back("x11");
    if (set("WAYLAND_DISPLAY")) drivers.push_back("wayland");
    drivers.push_back("KMSDRM");
    std::string failed;
    for (const char* d : drivers) {
        if (SDL_VideoInit(d) == 0) {
            SDL_VideoQuit();
            // Makes the later start in Open use the driver that has just worked, not SDL's own
            // choice.
            SDL_SetHint(SDL_HINT_VIDEODRIVER, d);
            return "";
        }
        // The console driver is tried every time, so its failure is left out. An empty list then
        // means that neither display variable was set, which selects the first message below.
        if (std::strcmp(d, "KMSDRM") != 0) failed += std::string(failed.empty() ? "" : ", ") + d + ": " + SDL_GetError();
    }
    if (failed.empty()) return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set)" + headless;
    return "the display cannot be reached (" + failed + ")" + headless;
}

namespace {
// Runs during static initialisation, so the game loop can reach the window through these two
// callbacks without calling Window itself.
const bool installed = [] {
    SetWindowLoop([](Runtime& rt, const RunOptions& o) { return Window::Run(rt, o); });
    SetDisplayCheck([] { return Window::Unavailable(); });
    return true;
}();
}  // namespace

}  // namespace engine
