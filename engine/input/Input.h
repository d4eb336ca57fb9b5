#pragma once
// One pointer model for mouse and touch. The left mouse button is the first
// touch, so every touch-driven behaviour also works with a mouse. Positions
// are pixels with the origin at the bottom left of the screen.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

// Pixels of the window (or the headless screen); kept in the engine context.
struct Screen {
    static constinit inline int& width = Context::Get().screen.width;
    static constinit inline int& height = Context::Get().screen.height;
};

class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);  // a default Touch when index is out of range
    static const std::vector<Touch>& touches();

    // Button 0 is the primary pointer (left mouse button or first touch).
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();

    // Key names as SDL writes them ("Escape", "Space", "F11", "A"), in any
    // case: "space" and "SPACE" are the Space key.
    static bool GetKeyDown(const std::string& name);
    static bool GetKey(const std::string& name);
    static bool GetKeyUp(const std::string& name);

    // Game-controller inputs are keys named "Pad A", "Pad DPad Left", "Pad Left
    // Stick Left", "Pad Right Trigger" (engine/input/Gamepad.h reads the pads).
    // PadName spells one ("a", "pad a" -> "Pad A"); nothing for a name no pad has.
    static std::optional<std::string> PadName(std::string_view name);
    static const std::vector<std::string>& PadNames();
    static bool IsPadKey(std::string_view name);
    // The sticks past their dead zone, -1..1 each way, y up; 0 is the left stick.
    static Vector2 PadStick(int stick);
    // True in the frame a pad was plugged in / pulled out.
    static bool PadAdded();
    static bool PadRemoved();

    // What the player used last, for the prompts on screen: a key or the
    // mouse (Keys, pointer 0), a pad, or a touch screen (pointers 1 and up). Keys until anything is pressed.
    enum class Device { Keys, Pad, Touch };
    static Device lastDevice();

    // The spelling of a key a keyboard has ("space" -> "Space"); nothing for a
    // name no key has. Scripts check their key names with it.
    static std::optional<std::string> KeyName(std::string_view name);
    // Every name KeyName knows, letters, digits and function keys first.
    static const std::vector<std::string>& KeyNames();
    // The same, short: "A-Z, 0-9, F1-F12, Space, ...".
    static std::string KeyNamesSummary();

    // Events from the platform layer, scripts and tests. They are applied at
    // the start of the next frame; a press and a release of one pointer never
    // land in the same frame, so a tap is always seen as Began, then Ended.
    static void QueuePointerDown(int id, Vector2 position);
    static void QueuePointerMove(int id, Vector2 position);
    static void QueuePointerUp(int id, Vector2 position);
    static void QueueKey(const std::string& name, bool down);
    static void QueueMouseHover(Vector2 position);
    // A tap made for the player by the key focus (choosing a city): it leaves
    // lastDevice as it was, since the hand is still on the keys or the pad.
    static void QueueTapForKeys(Vector2 position);
    // From the pad layer, during BeginFrame.
    static void SetPadSticks(Vector2 left, Vector2 right);
    static void NotePadPlugged(bool added);

    static void BeginFrame();
    static void Reset();
};

}  // namespace engine
