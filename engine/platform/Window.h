#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (vsync on),
// resizable, F11 for full screen. Its events become engine::Input events:
// the left mouse button is pointer 0, finger touches are pointers 1, 2, ...,
// positions in pixels with the origin at the bottom left; keys go by SDL's
// key names. Other layers (the GUI pass) can see every raw SDL event and
// reach the SDL window and GL context.
#include <functional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

class Runtime;
struct RunOptions;

class Window {
public:
    using EventHook = std::function<void(const SDL_Event&)>;
    // Sees every SDL event before the game's input; returns an id for RemoveEventHook.
    static int AddEventHook(EventHook hook);
    static void RemoveEventHook(int id);
    // Runs just before the GL context goes away, while GL objects can still be freed.
    static int AddCloseHook(std::function<void()> hook);
    static void RemoveCloseHook(int id);

    // nullptr while no window is open.
    static SDL_Window* sdlWindow();
    static void* glContext();  // an SDL_GLContext
    static bool isOpen() { return sdlWindow() != nullptr; }

    // Why no window can be shown here, "" when one can: asked before a windowed
    // run, so a machine without a display is told so at once. An SDL_VIDEODRIVER
    // set by the caller (offscreen, dummy) is used as given.
    static std::string Unavailable();
    // Opens the window with its context made current; false and a log line when it cannot.
    static bool Open(int width, int height, const std::string& title = "Galleys");
    static void Close();
    // Handles the waiting events; false once the player closed the window
    // (the store has been saved then).
    static bool PumpEvents();
    static void Present();
    static void ToggleFullscreen();
    // Writes the frame drawn so far (before Present) as a PNG file.
    static bool SaveFrame(const std::string& pngPath);

    // The loop RunLoop uses when not headless: real-time frames (dt at most 0.1 s),
    // --frames, --script (ends the run when it has finished, unless --frames is given),
    // --screenshot of the last frame, and the script's "screenshot FILE" (the frame last
    // shown, i.e. as the commands before it left the game).
    static int Run(Runtime& runtime, const RunOptions& options);
};

}  // namespace engine
