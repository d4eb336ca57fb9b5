#include "engine/input/Gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

// A pad input: a button, or an axis past half its travel one way.
struct PadInput {
    const char* name;  // after "Pad "
    int button;        // SDL_GameControllerButton, or -1
    int axis;          // SDL_GameControllerAxis when button is -1
    int sign;          // the direction of the axis that presses it
};

constexpr std::array<PadInput, 27> kInputs{{
    {"A", SDL_CONTROLLER_BUTTON_A, -1, 0},
    {"B", SDL_CONTROLLER_BUTTON_B, -1, 0},
    {"X", SDL_CONTROLLER_BUTTON_X, -1, 0},
    {"Y", SDL_CONTROLLER_BUTTON_Y, -1, 0},
    {"Back", SDL_CONTROLLER_BUTTON_BACK, -1, 0},
    {"Guide", SDL_CONTROLLER_BUTTON_GUIDE, -1, 0},
    {"Start", SDL_CONTROLLER_BUTTON_START, -1, 0},
    {"Left Stick", SDL_CONTROLLER_BUTTON_LEFTSTICK, -1, 0},
    {"Right Stick", SDL_CONTROLLER_BUTTON_RIGHTSTICK, -1, 0},
    {"Left Shoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, -1, 0},
    {"Right Shoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, -1, 0},
    {"DPad Up", SDL_CONTROLLER_BUTTON_DPAD_UP, -1, 0},
    {"DPad Down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, -1, 0},
    {"DPad Left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, -1, 0},
    {"DPad Right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, -1, 0},
    {"Left Trigger", -1, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1},
    {"Right Trigger", -1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1},
    {"Left Stick Left", -1, SDL_CONTROLLER_AXIS_LEFTX, -1},
    {"Left Stick Right", -1, SDL_CONTROLLER_AXIS_LEFTX, 1},
    {"Left Stick Up", -1, SDL_CONTROLLER_AXIS_LEFTY, -1},
    {"Left Stick Down", -1, SDL_CONTROLLER_AXIS_LEFTY, 1},
    {"Right Stick Left", -1, SDL_CONTROLLER_AXIS_RIGHTX, -1},
    {"Right Stick Right", -1, SDL_CONTROLLER_AXIS_RIGHTX, 1},
    {"Right Stick Up", -1, SDL_CONTROLLER_AXIS_RIGHTY, -1},
    {"Right Stick Down", -1, SDL_CONTROLLER_AXIS_RIGHTY, 1},
    // Kept last: not in the list of names scripts and bindings use.
    {"Misc", SDL_CONTROLLER_BUTTON_MISC1, -1, 0},
    {"Touchpad", SDL_CONTROLLER_BUTTON_TOUCHPAD, -1, 0},
}};

// An axis presses past half its travel and lets go under a third, so a stick
// resting near the edge does not chatter.
constexpr float kPress = 0.5f, kRelease = 0.35f;
// Under this a stick counts as at rest (worn sticks do not centre exactly).
constexpr float kDeadZone = 0.2f;

struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
};

struct State {
    bool open = false;
    bool virtualOnly = true;
    std::vector<Pad> pads;
    std::array<bool, kInputs.size()> held{};
    int virtualIndex = -1;              // SDL's device index of the virtual pad while plugged
    SDL_JoystickID virtualId = -1;
    SDL_Joystick* virtualJoystick = nullptr;  // our own handle, for setting its buttons
    ~State() {
        for (Pad& p : pads) SDL_GameControllerClose(p.controller);
        if (virtualJoystick) {
            SDL_JoystickClose(virtualJoystick);
            if (virtualIndex >= 0) SDL_JoystickDetachVirtual(virtualIndex);
        }
        if (open) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
};

State& S() { return Context::Get().State<State>(); }

float AxisValue(SDL_GameController* c, int axis) {
    const float v = SDL_GameControllerGetAxis(c, static_cast<SDL_GameControllerAxis>(axis));
    return std::clamp(v / 32767.0f, -1.0f, 1.0f);
}

Vector2 Stick(SDL_GameController* c, int xAxis, int yAxis) {
    Vector2 v(AxisValue(c, xAxis), -AxisValue(c, yAxis));  // SDL's y grows downwards
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len < kDeadZone) return {0, 0};
    // Rescaled past the dead zone, so a small push is a small value.
    const float scaled = std::min(1.0f, (len - kDeadZone) / (1.0f - kDeadZone));
    return v * (scaled / len);
}

std::string PadLabel(SDL_GameController* c) {
    const char* name = SDL_GameControllerName(c);
    return name ? name : "unnamed controller";
}

void FindNewPads(State& s) {
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
        if (std::any_of(s.pads.begin(), s.pads.end(), [id](const Pad& p) { return p.id == id; })) continue;
        if (!SDL_IsGameController(i)) continue;
        if (s.virtualOnly && !SDL_JoystickIsVirtual(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) {
            Log::Warning(std::string("a game controller cannot be opened: ") + SDL_GetError());
            continue;
        }
        s.pads.push_back({c, id});
        Log::Info("game controller connected: " + PadLabel(c));
        Input::NotePadPlugged(true);
    }
}

void DropPulledPads(State& s) {
    for (auto it = s.pads.begin(); it != s.pads.end();) {
        if (SDL_GameControllerGetAttached(it->controller)) { ++it; continue; }
        Log::Info("game controller disconnected: " + PadLabel(it->controller));
        SDL_GameControllerClose(it->controller);
        it = s.pads.erase(it);
        Input::NotePadPlugged(false);
    }
}

}  // namespace

bool Gamepads::Open(bool virtualOnly) {
    State& s = S();
    if (s.open) return true;
    // The events are not read: Poll asks every pad for its state instead, in
    // the frame's own order, so a window run and a headless run see the same.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("game controllers are not available: ") + SDL_GetError());
        return false;
    }
    SDL_GameControllerEventState(SDL_IGNORE);
    SDL_JoystickEventState(SDL_IGNORE);
    s.open = true;
    s.virtualOnly = virtualOnly;
    return true;
}

bool Gamepads::IsOpen() { return S().open; }
int Gamepads::Count() { return static_cast<int>(S().pads.size()); }

void Gamepads::Poll() {
    State& s = S();
    if (!s.open) return;
    SDL_GameControllerUpdate();
    DropPulledPads(s);
    FindNewPads(s);
    Vector2 left{0, 0}, right{0, 0};
    for (size_t i = 0; i < kInputs.size(); ++i) {
        const PadInput& in = kInputs[i];
        bool down = false;
        for (const Pad& p : s.pads) {
            if (in.button >= 0) {
                down = down ||
                       SDL_GameControllerGetButton(p.controller, static_cast<SDL_GameControllerButton>(in.button));
            } else {
                const float v = AxisValue(p.controller, in.axis) * static_cast<float>(in.sign);
                down = down || v >= (s.held[i] ? kRelease : kPress);
            }
        }
        if (down != s.held[i]) Input::QueueKey(std::string("Pad ") + in.name, down);
        s.held[i] = down;
    }
    for (const Pad& p : s.pads) {
        const Vector2 l = Stick(p.controller, SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY);
        const Vector2 r = Stick(p.controller, SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY);
        if (l.x * l.x + l.y * l.y > left.x * left.x + left.y * left.y) left = l;
        if (r.x * r.x + r.y * r.y > right.x * right.x + right.y * right.y) right = r;
    }
    Input::SetPadSticks(left, right);
}

bool Gamepads::VirtualPlugged() { return S().virtualJoystick != nullptr; }

bool Gamepads::PlugVirtual() {
    State& s = S();
    if (s.virtualJoystick) return true;
    if (!s.open && !Open(true)) return false;
    const int index =
        SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
    if (index < 0) {
        Log::Warning(std::string("the virtual game controller cannot be plugged in: ") + SDL_GetError());
        return false;
    }
    s.virtualJoystick = SDL_JoystickOpen(index);
    if (!s.virtualJoystick) {
        Log::Warning(std::string("the virtual game controller cannot be opened: ") + SDL_GetError());
        SDL_JoystickDetachVirtual(index);
        return false;
    }
    s.virtualIndex = index;
    s.virtualId = SDL_JoystickInstanceID(s.virtualJoystick);
    // Triggers rest at the low end of their axis.
    SDL_JoystickSetVirtualAxis(s.virtualJoystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
    SDL_JoystickSetVirtualAxis(s.virtualJoystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    return true;
}

void Gamepads::UnplugVirtual() {
    State& s = S();
    if (!s.virtualJoystick) return;
    // The device index may have moved as other pads came and went.
    int index = -1;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == s.virtualId) index = i;
    SDL_JoystickClose(s.virtualJoystick);
    if (index >= 0) SDL_JoystickDetachVirtual(index);
    s.virtualJoystick = nullptr;
    s.virtualIndex = -1;
    s.virtualId = -1;
}

bool Gamepads::SetVirtual(const std::string& padName, bool down) {
    auto name = Input::PadName(padName);
    if (!name || !PlugVirtual()) return false;
    State& s = S();
    for (const PadInput& in : kInputs) {
        if (*name != std::string("Pad ") + in.name) continue;
        if (in.button >= 0) return SDL_JoystickSetVirtualButton(s.virtualJoystick, in.button, down ? 1 : 0) == 0;
        const bool trigger = in.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || in.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
        const Sint16 rest = trigger ? SDL_JOYSTICK_AXIS_MIN : 0;
        const Sint16 full = in.sign < 0 ? SDL_JOYSTICK_AXIS_MIN : SDL_JOYSTICK_AXIS_MAX;
        return SDL_JoystickSetVirtualAxis(s.virtualJoystick, in.axis, down ? full : rest) == 0;
    }
    return false;
}

// The names scripts, bindings and prompts use: every input but the last two.
const std::vector<std::string>& Input::PadNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (size_t i = 0; i + 2 < kInputs.size(); ++i) n.push_back(std::string("Pad ") + kInputs[i].name);
        return n;
    }();
    return names;
}

}  // namespace engine
