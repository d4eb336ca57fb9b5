/*
 * Collects pointer and key events in a queue and turns them into the input state of one frame. The
 * Queue functions only append; BeginFrame polls the pads, which queue their changes too, then
 * clears last frame's edges and applies the queue in order. A pointer or key begins or ends at
 * most once a frame, and events that would break this wait for the next. The getters read the
 * State kept in the engine context, so a queued event shows in their answers only after
 * BeginFrame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <set>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/input/Gamepad.h"

namespace engine {
namespace {

struct Event {
    enum Kind { Down, Move, Up, KeyDown, KeyUp, Hover } kind;
    int id;
    Vector2 pos;
    // The folded key name for key events. On a Down, any non-empty text marks a tap that must
    // leave the device alone.
    std::string key;
};

struct State {
    std::vector<Touch> touches;
    std::vector<Event> queue;
    // keysHeld lasts until a release; the other two hold only this frame's changes.
    std::set<std::string> keysHeld, keysDown, keysUp;
    Vector2 mouse{0, 0};
    bool primaryDown = false, primaryUp = false, primaryHeld = false;
    Vector2 sticks[2]{{0, 0}, {0, 0}};
    bool padAdded = false, padRemoved = false;
    bool pendingAdded = false, pendingRemoved = false;  // told during this frame's poll
    Input::Device device = Input::Device::Keys;
    // The pointer that is button 0: the mouse (0), or the first finger that
    // went down while nothing was (a phone has no mouse); -1 when none is down.
    int primary = -1;
};

State& S() { return Context::Get().State<State>(); }

// Keys are kept and asked for folded to lower case, so any spelling matches.
std::string Fold(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The named keys beyond letters, digits and F1-F12, as SDL names them.
const char* const kNamedKeys[] = {"Space",     "Return",     "Escape",    "Tab",        "Backspace", "Delete",
                                  "Insert",    "Home",       "End",       "PageUp",     "PageDown",  "Left",
                                  "Right",     "Up",         "Down",      "Left Shift", "Right Shift",
                                  "Left Ctrl", "Right Ctrl", "Left Alt",  "Right Alt",  "AC Back"};

// The result points into the touches vector, so it is good only until a touch is added or erased.
Touch* FindTouch(int id) {
    for (auto& t : S().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }
const std::vector<Touch>& Input::touches() { return S().touches; }
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) return Touch{};
    return S().touches[index];
}

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().primaryDown; }
bool Input::GetMouseButton(int button) { return button == 0 && S().primaryHeld; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().primaryUp; }
Vector2 Input::mousePosition() { return S().mouse; }

bool Input::GetKeyDown(const std::string& name) { return S().keysDown.count(Fold(name)) > 0; }
bool Input::GetKey(const std::string& name) { return S().keysHeld.count(Fold(name)) > 0; }
bool Input::GetKeyUp(const std::string& name) { return S().keysUp.count(Fold(name)) > 0; }

const std::vector<std::string>& Input::KeyNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (char c = 'A'; c <= 'Z'; ++c) n.emplace_back(1, c);
        for (char c = '0'; c <= '9'; ++c) n.emplace_back(1, c);
        for (int f = 1; f <= 12; ++f) n.push_back("F" + std::to_string(f));
        for (const char* k : kNamedKeys) n.emplace_back(k);
        return n;
    }();
    return names;
}

std::optional<std::string> Input::KeyName(std::string_view name) {
    const std::string folded = Fold(name);
    for (const std::string& k : KeyNames())
        if (Fold(k) == folded) return k;
    return std::nullopt;
}

std::string Input::KeyNamesSummary() {
    std::string out = "A-Z, 0-9, F1-F12";
    for (const char* k : kNamedKeys) out += std::string(", ") + k;
    return out;
}

// rfind from position 0 tests the prefix alone. The space counts: "PageUp" and "pad" are no pad
// keys.
bool Input::IsPadKey(std::string_view name) { return Fold(name).rfind("pad ", 0) == 0; }

std::optional<std::string> Input::PadName(std::string_view name) {
    std::string folded = Fold(name);
    // A bare name gets the prefix before the search, so "a" and "PAD A" both become "pad a" and
    // return the listed spelling.
    if (folded.rfind("pad ", 0) != 0) folded = "pad " + folded;
    for (const std::string& k : PadNames())
        if (Fold(k) == folded) return k;
    return std::nullopt;
}

Vector2 Input::PadStick(int stick) { return stick == 0 || stick == 1 ? S().sticks[stick] : Vector2{0, 0}; }
bool Input::PadAdded() { return S().padAdded; }
bool Input::PadRemoved() { return S().padRemoved; }
Input::Device Input::lastDevice() { return S().device; }

void Input::SetPadSticks(Vector2 left, Vector2 right) {
    State& s = S();
    s.sticks[0] = left;
    s.sticks[1] = right;
    // A stick pushed is the pad in use, as a button is.
    if (left.x != 0 || left.y != 0 || right.x != 0 || right.y != 0) s.device = Device::Pad;
}

void Input::NotePadPlugged(bool added) { (added ? S().pendingAdded : S().pendingRemoved) = true; }

void Input::QueuePointerDown(int id, Vector2 p) { S().queue.push_back({Event::Down, id, p, {}}); }
void Input::QueuePointerMove(int id, Vector2 p) { S().queue.push_back({Event::Move, id, p, {}}); }
void Input::QueuePointerUp(int id, Vector2 p) { S().queue.push_back({Event::Up, id, p, {}}); }
void Input::QueueTapForKeys(Vector2 p) {
    // The text only has to be non-empty: it keeps BeginFrame from setting the device. The Up lands
    // a frame after this Down, since both change pointer 0.
    S().queue.push_back({Event::Down, 0, p, "keys"});
    S().queue.push_back({Event::Up, 0, p, {}});
}
void Input::QueueMouseHover(Vector2 p) { S().queue.push_back({Event::Hover, -1, p, {}}); }
void Input::QueueKey(const std::string& name, bool down) {
    S().queue.push_back({down ? Event::KeyDown : Event::KeyUp, 0, {}, Fold(name)});
}

void Input::BeginFrame() {
    State& s = S();
    // Cleared before the poll and copied after it, so a plug noted during Poll is reported for
    // exactly one frame.
    s.pendingAdded = s.pendingRemoved = false;
    Gamepads::Poll();  // queues the pads' changes as keys, before the queue is read
    s.padAdded = s.pendingAdded;
    s.padRemoved = s.pendingRemoved;
    // Last frame's ended touches go; the rest have not moved until told so.
    s.touches.erase(std::remove_if(s.touches.begin(), s.touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                   }),
                    s.touches.end());
    // A finger held still may send no events, so without this it would keep last frame's phase and
    // movement.
    for (auto& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    s.keysDown.clear();
    s.keysUp.clear();
    s.primaryDown = s.primaryUp = false;

    std::vector<Event> deferred;
    std::set<int> changed;  // pointers that began or ended this frame
    std::set<std::string> keysChanged;
    for (auto& e : s.queue) {
        switch (e.kind) {
            case Event::Down: {
                // Tested before FindTouch: a touch that ended this frame is still in the list and
                // would pass for a double press.
                if (changed.count(e.id)) { deferred.push_back(e); break; }
                if (Touch* t = FindTouch(e.id)) {
                    // A second press without a release: treat the old touch as cancelled.
                    Log::Warning("pointer " + std::to_string(e.id) + " pressed twice; earlier press cancelled");
                    t->phase = TouchPhase::Canceled;
                    // The cancelled touch is shown for this frame and erased at the start of the
                    // next, where this Down then begins a new one.
                    deferred.push_back(e);
                    changed.insert(e.id);
                    break;
                }
                s.touches.push_back({e.id, e.pos, {0, 0}, TouchPhase::Began});
                if (e.key.empty()) s.device = e.id == 0 ? Device::Keys : Device::Touch;  // fingers 1 and up, the mouse 0
                changed.insert(e.id);
                // Pointer 0 takes over as button 0 even while a finger has it; a finger gets it
                // only when no pointer does.
                if (e.id == 0 || s.primary < 0) {
                    s.primary = e.id;
                    s.primaryDown = s.primaryHeld = true;
                    s.mouse = e.pos;
                }
                break;
            }
            case Event::Move: {
                Touch* t = FindTouch(e.id);
                if (!t) {
                    // The mouse moves the position with no button down, but not while a finger is
                    // the primary pointer.
                    if (e.id == 0 && s.primary < 0) s.mouse = e.pos;
                    break;  // moving a pointer that is not down: nothing to track
                }
                // With Up, Down and Move queued for one pointer, the Down is already waiting, so
                // the Move has to wait behind it.
                if (t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) { deferred.push_back(e); break; }
                // Adds up over the frame: moves from x 10 to 14 and then to 20 give 4 + 6 = 10.
                t->deltaPosition += e.pos - t->position;
                t->position = e.pos;
                // A touch that moves in its first frame stays Began, or its start would never be
                // seen.
                if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                if (e.id == s.primary) s.mouse = e.pos;
                break;
            }
            case Event::Up: {
                Touch* t = FindTouch(e.id);
                if (!t) break;  // release without a press: ignore
                if (changed.count(e.id)) { deferred.push_back(e); break; }
                t->deltaPosition += e.pos - t->position;
                t->position = e.pos;
                t->phase = TouchPhase::Ended;
                changed.insert(e.id);
                if (e.id == s.primary) {
                    s.primaryUp = true;
                    s.primaryHeld = false;
                    s.mouse = e.pos;
                    s.primary = -1;
                }
                break;
            }
            case Event::Hover:
                s.mouse = e.pos;
                break;
            case Event::KeyDown:
                // Down, up, down of one key in a single queue takes three frames, one change in
                // each.
                if (keysChanged.count(e.key)) { deferred.push_back(e); break; }
                // A repeated press of a held key gives no new GetKeyDown, though it still sets the
                // device.
                if (!s.keysHeld.count(e.key)) s.keysDown.insert(e.key);
                s.device = IsPadKey(e.key) ? Device::Pad : Device::Keys;
                s.keysHeld.insert(e.key);
                keysChanged.insert(e.key);
                break;
            case Event::KeyUp:
                if (keysChanged.count(e.key)) { deferred.push_back(e); break; }
                // erase returns 0 for a key that was not held, so a stray release gives no
                // GetKeyUp.
                if (s.keysHeld.erase(e.key)) s.keysUp.insert(e.key);
                keysChanged.insert(e.key);
                break;
        }
    }
    // Deferred events keep their order and run before those queued from now on.
    s.queue.swap(deferred);
}

// Also drops queued events; held keys and touches vanish without a GetKeyUp or an Ended phase.
void Input::Reset() { S() = State(); }


}  // namespace engine
