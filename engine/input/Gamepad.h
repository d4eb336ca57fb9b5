#pragma once
// Game controllers through SDL's game-controller layer and its built-in
// mapping database (extra mappings come from SDL_GAMECONTROLLERCONFIG, as SDL
// reads it). Every pad reaches the game as keys named "Pad <button>" (see
// Input::PadNames), so a pad button is bound, held and asked for like a key:
// GetKey("Pad A"), GetKeyDown("Pad DPad Left"). Sticks and triggers also give
// keys past half their travel ("Pad Left Stick Left", "Pad Right Trigger") and
// their analogue values through Input::PadStick.
//
// Pads are looked for at every frame, so one plugged in mid-game is taken at
// once and one pulled out lets go of everything it held (Input::PadRemoved()
// says so for that frame). Several pads act as one.
//
// Scripts and tests drive a virtual pad (SDL's virtual joystick). A run that
// opened the layer only for it (headless) takes virtual pads alone, so a pad
// on the machine running the tests changes nothing.
#include <string>

namespace engine {

class Gamepads {
public:
    // Starts the layer; false, with one log line, when SDL cannot. With
    // virtualOnly, real pads are left alone.
    static bool Open(bool virtualOnly);
    static bool IsOpen();
    // Reads every pad and queues what changed as keys; Input::BeginFrame calls it.
    static void Poll();
    static int Count();

    // The virtual pad: plugged in on first use (Open(true) when the layer is
    // not started yet), pressed by pad name ("A", "Left Stick Left"; see
    // Input::PadName). False when SDL refuses or the name is no pad input.
    static bool PlugVirtual();
    static void UnplugVirtual();
    static bool VirtualPlugged();
    static bool SetVirtual(const std::string& padName, bool down);
};

}  // namespace engine
