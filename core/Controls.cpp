/*
 * Maps the battle actions to their inputs, with the stored bindings laid over a table of defaults.
 * Bound reads the store on each call and falls back to the default, so Key, Pad and Inputs see a
 * rebinding at once without a cache. Rebind checks an input, then swaps it with whichever action
 * holds it; ResetAll deletes the stored values so that the defaults apply again.
 */
#include "core/Controls.h"

#include <algorithm>

#include "core/StoreKeys.h"
#include "engine/Engine.h"

namespace controls {
namespace {

// One action's row: its id for the store, the default key and pad input, and the extra inputs that
// work it whatever is bound.
struct Info {
    Action action;
    const char* id;
    const char* key;
    const char* pad;
    std::vector<std::string> fixed;
};

const std::array<Info, 5>& Table() {
    static const std::array<Info, 5> table{{
        {Action::TurnLeft, "turn_left", "A", "Pad Left Trigger", {"Left", "Pad DPad Left", "Pad Left Stick Left"}},
        {Action::TurnRight, "turn_right", "D", "Pad Right Trigger", {"Right", "Pad DPad Right", "Pad Left Stick Right"}},
        {Action::Fire, "fire", "Space", "Pad A", {}},
        {Action::BowView, "bow_view", "C", "Pad Y", {}},
        {Action::Pause, "pause", "P", "Pad Start", {"Escape", "Pad B"}},
    }};
    return table;
}

// Indexes by the enum's value, so the table's rows must stay in the order of Action; a new action
// needs its row at the same position.
const Info& Of(Action a) { return Table()[static_cast<size_t>(a)]; }

// Inputs that menus, the frame overlay and the window keep for themselves.
bool Fixed(const std::string& input) {
    static const std::vector<std::string> reserved = {
        "Left",         "Right",          "Up",           "Down",           "Escape",         "Return",
        "F3",           "F11",            "AC Back",      "Pad DPad Left",  "Pad DPad Right", "Pad DPad Up",
        "Pad DPad Down", "Pad B",         "Pad Guide",    "Pad Left Stick Left", "Pad Left Stick Right",
        "Pad Left Stick Up", "Pad Left Stick Down", "Pad Right Stick Left", "Pad Right Stick Right",
        "Pad Right Stick Up", "Pad Right Stick Down"};
    return std::find(reserved.begin(), reserved.end(), input) != reserved.end();
}

// The stored input of one kind, or the default: a stored text that names no
// input of that kind is logged and left for the next rebinding to replace.
std::string Bound(Action a, bool pad) {
    const Info& info = Of(a);
    const std::string storeKey = pad ? keys::BoundPad(info.id) : keys::BoundKey(info.id);
    const std::string stored = engine::PersistentStore::GetString(storeKey);
    const std::string fallback = pad ? info.pad : info.key;
    if (stored.empty()) return fallback;
    auto name = pad ? engine::Input::PadName(stored) : engine::Input::KeyName(stored);
    // A stored text is also refused when it names a reserved input, or when a pad input sits in
    // the key's place, so a hand-edited store cannot take over a menu input.
    if (!name || Fixed(*name) || (!pad && engine::Input::IsPadKey(*name))) {
        static std::vector<std::string> told;  // one line per bad value, not one a frame
        // The store key and the value together mark a warning as given, so a different bad value
        // for the same action is logged again.
        if (std::find(told.begin(), told.end(), storeKey + stored) == told.end()) {
            told.push_back(storeKey + stored);
            engine::Log::Warning("the stored control " + engine::LogValue(storeKey) + " = " + engine::LogValue(stored) +
                                 " is no input it can bind; " + fallback + " is used");
        }
        return fallback;
    }
    return *name;
}

}  // namespace

const char* Id(Action a) { return Of(a).id; }
std::string Key(Action a) { return Bound(a, false); }
std::string Pad(Action a) { return Bound(a, true); }
std::string DefaultKey(Action a) { return Of(a).key; }
std::string DefaultPad(Action a) { return Of(a).pad; }

std::vector<std::string> Inputs(Action a) {
    std::vector<std::string> out = {Key(a), Pad(a)};
    for (const std::string& f : Of(a).fixed) out.push_back(f);
    return out;
}

// Swaps rather than overwrites: with the defaults, binding "C" to Fire gives Fire "C" and BowView
// "Space". The input itself decides whether the key or the pad binding changes; the other one
// stays.
std::string Rebind(Action a, const std::string& input) {
    const bool pad = engine::Input::IsPadKey(input);
    auto name = pad ? engine::Input::PadName(input) : engine::Input::KeyName(input);
    if (!name) return engine::LogValue(input) + " is no key or pad button";
    if (Fixed(*name)) return *name + " is kept for the menus";
    // Taken before the writes, because afterwards the store no longer tells what this action had.
    // It may be a default that was never stored.
    const std::string old = pad ? Pad(a) : Key(a);
    if (*name == old) return "";
    // Whoever had it takes this action's old input; the store's two writes go together.
    engine::PersistentStore::Transaction([&] {
        for (Action other : kActions) {
            // Compares the bindings in effect, so an action still on its default also gives up the
            // input.
            if (other == a || (pad ? Pad(other) : Key(other)) != *name) continue;
            engine::PersistentStore::SetString(pad ? keys::BoundPad(Id(other)) : keys::BoundKey(Id(other)), old);
        }
        engine::PersistentStore::SetString(pad ? keys::BoundPad(Id(a)) : keys::BoundKey(Id(a)), *name);
    });
    return "";
}

void ResetAll() {
    for (Action a : kActions) {
        // With the entry gone, Bound reads an empty text and returns the default.
        engine::PersistentStore::DeleteKey(keys::BoundKey(Id(a)));
        engine::PersistentStore::DeleteKey(keys::BoundPad(Id(a)));
    }
}

std::string Label(const std::string& input) {
    if (!engine::Input::IsPadKey(input)) return input;
    static const std::vector<std::pair<std::string, std::string>> shortNames = {
        {"Pad Left Trigger", "LT"},     {"Pad Right Trigger", "RT"},    {"Pad Left Shoulder", "LB"},
        {"Pad Right Shoulder", "RB"},   {"Pad Left Stick", "LS"},       {"Pad Right Stick", "RS"},
        {"Pad DPad Left", "D-pad left"}, {"Pad DPad Right", "D-pad right"}, {"Pad DPad Up", "D-pad up"},
        {"Pad DPad Down", "D-pad down"}};
    for (const auto& [full, label] : shortNames)
        if (full == input) return label;
    // Drops the four characters of "Pad ", so "Pad Y" becomes "Y".
    return input.substr(4);
}

}  // namespace controls
