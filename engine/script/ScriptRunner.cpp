/*
 * Plays a text script of input and capture commands against the running engine. Load turns the
 * text into checked commands, logging and dropping lines it cannot read, and BeforeFrame then
 * issues them in order, one turn per call. An input gesture ends the turn, while a click,
 * screenshot or dump runs straight on into the next command. Drags, holds and waits span frames by
 * leaving state that BeforeFrame works off before it takes another command. Object names are
 * resolved when their command runs, with the help of registered locators and hidden checks.
 */
#include "engine/script/ScriptRunner.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneDump.h"

namespace engine::script {
namespace {
// Created on first use, so code that registers a locator during static initialisation finds the
// list ready.
std::vector<std::function<std::optional<Vector2>(GameObject*)>>& Locators() {
    static std::vector<std::function<std::optional<Vector2>(GameObject*)>> l;
    return l;
}

// The whole text must be a number: "12" passes, while "12px" uses 2 of 4 characters and fails.
// stof throws on text without a number and on values out of range, which also counts as failure.
bool ParseFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// A check answers with an empty string when it has no objection, otherwise with the reason.
std::vector<std::function<std::string(GameObject*)>>& HiddenChecks() {
    static std::vector<std::function<std::string(GameObject*)>> c;
    return c;
}

// Why an active object by this name or path cannot be found: it is switched off, or there is none.
std::string NotFound(const std::string& nameOrPath) {
    // Callers come here after GameObject::Find returned null; this walk also covers inactive
    // objects. A name with a slash is compared with the full path, one without with the bare name.
    Runtime* rt = Runtime::Current();
    if (rt && rt->HasScene()) {
        const bool path = nameOrPath.find('/') != std::string::npos;
        for (GameObject* g : rt->scene().AllObjectsInHierarchyOrder())
            if (path ? g->Path() == nameOrPath : g->name == nameOrPath)
                return "is switched off (it or an object above it is inactive)";
    }
    return "is not in the scene";
}

// The checks run in order of registration and the first objection is the one reported.
std::string HiddenReason(GameObject* object) {
    for (auto& check : HiddenChecks())
        if (std::string why = check(object); !why.empty()) return why;
    return "";
}
}  // namespace

void AddScreenLocator(std::function<std::optional<Vector2>(GameObject*)> locator) {
    Locators().push_back(std::move(locator));
}

void AddHiddenCheck(std::function<std::string(GameObject*)> check) { HiddenChecks().push_back(std::move(check)); }

// The first locator that gives a point wins; only when none does is the object's world position
// projected through the main camera. A depth of zero or less is not in front of the camera and
// gives no point.
std::optional<Vector2> ScreenPointOf(GameObject* object) {
    if (!object) return std::nullopt;
    for (auto& l : Locators())
        if (auto p = l(object)) return p;
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    Vector3 s = cam->WorldToScreenPoint(object->transform->position());
    if (s.z <= 0) return std::nullopt;
    return Vector2(s.x, s.y);
}

// On failure why holds the end of a sentence that the caller puts after the object's name, as in:
// tap-object "Play" is not in the scene. On success it is left empty.
std::optional<Vector2> LocateForTap(const std::string& nameOrPath, std::string& why) {
    GameObject* go = GameObject::Find(nameOrPath);
    if (!go) {
        why = NotFound(nameOrPath);
        return std::nullopt;
    }
    why = HiddenReason(go);
    if (!why.empty()) return std::nullopt;
    auto p = ScreenPointOf(go);
    if (!p) why = "is not in view of any camera";
    return p;
}

// Script coordinates count y from the top, Input's from the bottom: on a screen 720 high, y 20
// becomes 700. The height is read at each call, so a resize between commands is followed.
Vector2 FromTopLeft(Vector2 p) { return {p.x, static_cast<float>(Screen::height) - p.y}; }

void QueueTap(Vector2 topLeft) {
    Vector2 p = FromTopLeft(topLeft);
    Input::QueuePointerDown(0, p);
    Input::QueuePointerUp(0, p);
}

// Asks the components directly through OnScriptedClick, so no screen point is needed and no
// pointer event is queued. The first component to accept ends the search and gives an empty
// result; if none accepts, the first refusal with a text is returned.
std::string ClickObject(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    if (!go) return NotFound(path);
    if (std::string hidden = HiddenReason(go); !hidden.empty()) return hidden;
    std::string refusal;
    for (auto& c : go->components()) {
        std::string why;
        if (c->OnScriptedClick(why)) return "";
        if (refusal.empty()) refusal = why;
    }
    return refusal.empty() ? "has nothing clickable" : refusal;
}

namespace {
// The verbs, with how many words follow them; a key name may have spaces ("AC Back").
struct Verb {
    const char* name;
    size_t args;
    bool keyName;  // the words before the last `args - 1` are one key name
    bool pad = false;  // ... of a pad input, not a keyboard's
};
// A key name counts as one argument however many words it has, so "hold-key" has two: the name and
// the frame count.
constexpr Verb kVerbs[] = {{"wait", 1, false},       {"tap", 2, false},   {"tap-object", 1, false},
                           {"click", 1, false},      {"drag", 5, false},  {"key", 1, true},
                           {"hold", 2, false},       {"hold-key", 2, true}, {"screenshot", 1, false},
                           {"dump", 1, false},       {"pad", 1, true, true}, {"hold-pad", 2, true, true},
                           {"plug-pad", 0, false},   {"unplug-pad", 0, false}};
}  // namespace

// Verbs, argument counts and key names are settled here, so BeforeFrame can index args without
// checking. Numbers are parsed only when their command runs. Commands are added to those already
// held.
void ScriptRunner::Load(const std::string& text, const std::string& name) {
    name_ = name;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::istringstream ls(line);
        Command c{{}, {}, n};
        ls >> c.verb;
        if (c.verb.empty() || c.verb[0] == '#') continue;
        std::string a;
        while (ls >> a) c.args.push_back(a);
        const std::string where = name_ + ":" + std::to_string(n);
        const Verb* verb = nullptr;
        for (const Verb& v : kVerbs)
            if (c.verb == v.name) verb = &v;
        if (verb && verb->keyName && c.args.size() > verb->args) {
            // Join the key name's words back into one argument.
            const size_t words = c.args.size() - (verb->args - 1);
            std::string key = c.args[0];
            for (size_t i = 1; i < words; ++i) key += " " + c.args[i];
            c.args.erase(c.args.begin(), c.args.begin() + static_cast<std::ptrdiff_t>(words));
            c.args.insert(c.args.begin(), key);
        }
        if (!verb || c.args.size() != verb->args) {
            Log::Warning(where + ": cannot read " + LogValue(line) +
                         (verb ? "" : " (commands: galleys --help lists them)"));
            continue;
        }
        if (verb->keyName) {
            auto key = verb->pad ? Input::PadName(c.args[0]) : Input::KeyName(c.args[0]);
            if (!key) {
                Log::Warning(where + ": unknown " + (verb->pad ? "pad button " : "key ") + LogValue(c.args[0]) +
                             " (galleys --help lists the " + (verb->pad ? "pad buttons)" : "keys)"));
                continue;
            }
            // Keep the name as the lookup returned it, since BeforeFrame passes it on unchanged.
            c.args[0] = *key;
        }
        commands_.push_back(std::move(c));
    }
}

std::optional<std::string> ScriptRunner::ReadFile(const std::string& path, std::string& why) {
    const std::string name = "the script " + LogValue(path);
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        why = name + " cannot be read: " + std::strerror(errno);
        return std::nullopt;
    }
    // Opening a folder for reading can succeed, so it is told apart here to give a clearer message
    // than a failed read would.
    struct stat st {};
    if (fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);
        why = name + " is a folder, not a file";
        return std::nullopt;
    }
    // Read in pieces up to the cap, so a device or an endless pipe stops there.
    std::string text;
    char buffer[16384];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        text.append(buffer, got);
        // Stops less than one buffer past the cap at most, which is enough for the size check
        // below to tell a file that is too long from one exactly at the cap.
        if (text.size() > kMaxBytes) break;
    }
    const bool failed = std::ferror(f) != 0;
    // Taken before fclose, which can change errno.
    const int error = errno;
    std::fclose(f);
    if (failed) {
        why = name + " cannot be read: " + std::strerror(error);
        return std::nullopt;
    }
    if (text.size() > kMaxBytes) {
        // Shifting by 20 divides by 1048576, which turns bytes into whole MiB.
        why = name + " is longer than " + std::to_string(kMaxBytes >> 20) + " MiB";
        return std::nullopt;
    }
    return text;
}

bool ScriptRunner::LoadFile(const std::string& path) {
    std::string why;
    auto text = ReadFile(path, why);
    if (!text) {
        Log::Error(why);
        return false;
    }
    Load(*text, path);
    return true;
}

// Turns true as soon as the last command has been issued, so input queued by it may not have been
// handled yet.
bool ScriptRunner::Finished() const {
    return next_ >= commands_.size() && !drag_ && !hold_ && waitFrames_ == 0;
}

// At most one of hold_, drag_ and waitFrames_ is pending at a time: commands are taken only when
// all three are clear, and a command that sets one returns at once. A new command that spans
// frames must do the same.
void ScriptRunner::BeforeFrame() {
    // For a hold of 3 frames the press goes out on turn 1, the count falls to 2, 1 and 0 on the
    // next turns, and the release goes out on turn 4. That turn takes no new command.
    if (hold_) {
        // The press was seen in the first frame; the release comes after N frames down.
        if (--hold_->framesLeft > 0) return;
        if (hold_->key.empty()) Input::QueuePointerUp(0, hold_->point);
        else if (Input::IsPadKey(hold_->key)) Gamepads::SetVirtual(hold_->key, false);
        else Input::QueueKey(hold_->key, false);
        hold_.reset();
        return;
    }
    if (drag_) {
        Drag& d = *drag_;
        ++d.done;
        // Each point is worked out from the start rather than from the last one, so errors do not
        // add up. From x 100 to 200 in 4 frames the moves go to 125, 150, 175 and 200, and the
        // release follows the last move in the same turn.
        float t = static_cast<float>(d.done) / static_cast<float>(d.frames);
        Vector2 p = FromTopLeft(d.from + (d.to - d.from) * t);
        Input::QueuePointerMove(0, p);
        if (d.done >= d.frames) {
            Input::QueuePointerUp(0, p);
            drag_.reset();
        }
        return;
    }
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    while (next_ < commands_.size()) {
        // next_ moves on before the command runs, so one that fails is logged and passed over, not
        // retried. The reference would dangle if commands_ grew while it is in use.
        const Command& c = commands_[next_++];
        const std::string where = name_ + ":" + std::to_string(c.line);
        if (c.verb == "wait") {
            float n = 0;
            if (!ParseFloat(c.args[0], n) || n < 0) { Log::Warning(where + ": bad frame count"); continue; }
            waitFrames_ = static_cast<int>(n);
            // This turn counts as the first: "wait 3" leaves 2, two more turns use them up, and
            // the next command runs on the fourth. A count below 1 is cut to 0 and does not wait
            // at all.
            if (waitFrames_ > 0) { --waitFrames_; return; }
        } else if (c.verb == "tap") {
            float x, y;
            if (!ParseFloat(c.args[0], x) || !ParseFloat(c.args[1], y)) { Log::Warning(where + ": bad tap"); continue; }
            QueueTap({x, y});
            return;  // one input gesture per frame
        } else if (c.verb == "tap-object") {
            std::string why;
            auto p = LocateForTap(c.args[0], why);
            if (!p) {
                Log::Warning(where + ": tap-object " + LogValue(c.args[0]) + " " + why + "; nothing tapped");
                continue;
            }
            // The point is already in Input's coordinates; going through QueueTap would flip y a
            // second time.
            Input::QueuePointerDown(0, *p);
            Input::QueuePointerUp(0, *p);
            return;
        } else if (c.verb == "click") {
            // No return here, so the next command runs in the same turn and meets whatever the
            // click changed.
            if (std::string why = ClickObject(c.args[0]); !why.empty())
                Log::Warning(where + ": click " + LogValue(c.args[0]) + " " + why + "; nothing clicked");
        } else if (c.verb == "drag") {
            float v[5];
            bool ok = true;
            for (int i = 0; i < 5; ++i) ok = ok && ParseFloat(c.args[i], v[i]);
            // Fewer than one frame is refused because the steps above divide by the frame count.
            if (!ok || v[4] < 1) { Log::Warning(where + ": bad drag"); continue; }
            drag_ = Drag{{v[0], v[1]}, {v[2], v[3]}, static_cast<int>(v[4]), 0};
            // Only the press goes out now; the first move follows on the next turn.
            Input::QueuePointerDown(0, FromTopLeft(drag_->from));
            return;
        } else if (c.verb == "key") {
            Input::QueueKey(c.args[0], true);
            Input::QueueKey(c.args[0], false);
            return;
        } else if (c.verb == "plug-pad" || c.verb == "unplug-pad") {
            if (c.verb == "unplug-pad") Gamepads::UnplugVirtual();
            else if (!Gamepads::PlugVirtual()) Log::Warning(where + ": no virtual pad can be plugged in");
            return;  // the pad is found, or missed, in the next frame
        } else if (c.verb == "pad" || c.verb == "hold-pad") {
            // A plain "pad" is a hold of one frame, so its release comes on the next turn, unlike
            // "key", which queues press and release together.
            float n = 1;
            if (c.verb == "hold-pad" && (!ParseFloat(c.args[1], n) || n < 1)) {
                Log::Warning(where + ": bad frame count");
                continue;
            }
            // A pad plugged in by this line is found in the same frame's poll, button down.
            if (!Gamepads::SetVirtual(c.args[0], true)) {
                Log::Warning(where + ": no virtual pad can be plugged in; " + LogValue(c.args[0]) + " not pressed");
                continue;
            }
            hold_ = Hold{c.args[0], {}, static_cast<int>(n)};
            return;
        } else if (c.verb == "hold" || c.verb == "hold-key") {
            float n = 0;
            if (!ParseFloat(c.args[1], n) || n < 1) { Log::Warning(where + ": bad frame count"); continue; }
            // An empty key marks a pointer hold; the release at the top of BeforeFrame goes by it.
            Hold h{{}, {}, static_cast<int>(n)};
            if (c.verb == "hold") {
                std::string why;
                auto p = LocateForTap(c.args[0], why);
                if (!p) {
                    Log::Warning(where + ": hold " + LogValue(c.args[0]) + " " + why + "; nothing pressed");
                    continue;
                }
                // Fixed at the press: the release goes to the same point even if the object has
                // moved since.
                h.point = *p;
                Input::QueuePointerDown(0, h.point);
            } else {
                h.key = c.args[0];
                Input::QueueKey(h.key, true);
            }
            hold_ = h;
            return;
        } else if (c.verb == "screenshot") {
            // The hook is optional, and like SceneDump::Write it answers with an empty string on
            // success.
            if (!screenshotHook) Log::Warning(where + ": screenshot " + LogValue(c.args[0]) + " needs a window; skipped");
            else if (std::string why = screenshotHook(c.args[0]); !why.empty())
                Log::Warning(where + ": screenshot " + LogValue(c.args[0]) + " not written: " + why);
        } else if (c.verb == "dump") {
            // Written at once, so the file shows the scene as the earlier commands of this turn
            // left it, before the coming frame has run.
            if (std::string why = SceneDump::Write(c.args[0]); !why.empty())
                Log::Warning(where + ": dump " + LogValue(c.args[0]) + " not written: " + why);
        }
    }
}

}  // namespace engine::script
