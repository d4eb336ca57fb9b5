#pragma once
// The player's battle controls. Each action has one key and one pad input
// the player may rebind (stored, see keys::BoundKey), and fixed ones beside
// them that always work, so no rebinding can lock a player out: the arrow
// keys, Escape, the d-pad and the left stick. Menus use the fixed ones only
// (arrows, Return, Escape; d-pad, stick, A, B), so they are not rebindable.
#include <array>
#include <string>
#include <vector>

namespace controls {

enum class Action { TurnLeft, TurnRight, Fire, BowView, Pause };
inline constexpr std::array<Action, 5> kActions = {Action::TurnLeft, Action::TurnRight, Action::Fire,
                                                   Action::BowView, Action::Pause};

// The action's id in the store and in the UI table's texts ("turn_left", "fire").
const char* Id(Action action);
// The bound key and pad input: stored, or the default when nothing (or no
// input, logged once) is stored.
std::string Key(Action action);
std::string Pad(Action action);
std::string DefaultKey(Action action);
std::string DefaultPad(Action action);
// Everything that works the action: the bound key and pad input, then the fixed ones.
std::vector<std::string> Inputs(Action action);

// Binds a key or pad input ("Space", "Pad X") to the action, for its kind.
// An input another action had is handed over: that action takes this one's
// old input, so every action keeps one. Refused, with the reason, for a
// fixed input (arrows, Escape, Return, F3, F11, the d-pad, the sticks, B,
// the guide button) and a name no key or pad has; "" when bound.
std::string Rebind(Action action, const std::string& input);
// Every action back to its defaults (the store keys are deleted).
void ResetAll();

// How a prompt shows an input: "Space", "Left arrow", "A" for "Pad A",
// "LT" for "Pad Left Trigger".
std::string Label(const std::string& input);

}  // namespace controls
