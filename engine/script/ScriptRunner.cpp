/*
 * Turns a text script into commands and replays them as queued input, a step per frame. Load and
 * LoadFile fill the command list, and BeforeFrame works through it, so it must be called once
 * before each frame. A hold, drag or wait in progress is served first and blocks the commands
 * behind it. The free functions turn objects and top-left pixels into the bottom-left points that
 * the input queue takes.
 */
#include "engine/script/ScriptRunner.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Component.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneDump.h"

namespace engine::script {
namespace {
// Built on first use, so a locator can be registered even during static initialisation of another
// module.
std::vector<std::function<std::optional<Vector2>(GameObject*)>>& Locators() {
    static std::vector<std::function<std::optional<Vector2>(GameObject*)>> l;
    return l;
}

bool ParseFloat(const std::string& s, float& out) {
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        // The whole word must be a number: "12px" stops after 2 of 4 characters and fails. On
        // failure `out` may already be overwritten.
        return used == s.size();
    } catch (...) {
        return false;
    }
}
}  // namespace

void AddScreenLocator(std::function<std::optional<Vector2>(GameObject*)> locator) {
    Locators().push_back(std::move(locator));
}

std::optional<Vector2> ScreenPointOf(GameObject* object) {
    if (!object) return std::nullopt;
    // Locators are asked in order of registration; the camera is the fallback when none gives a
    // point.
    for (auto& l : Locators())
        if (auto p = l(object)) return p;
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    Vector3 s = cam->WorldToScreenPoint(object->transform->position());
    if (s.z <= 0) return std::nullopt;
    return Vector2(s.x, s.y);
}

// The flip is its own inverse: with a height of 600, y = 100 becomes 500 and 500 becomes 100.
Vector2 FromTopLeft(Vector2 p) { return {p.x, static_cast<float>(Screen::height) - p.y}; }

void QueueTap(Vector2 topLeft) {
    Vector2 p = FromTopLeft(topLeft);
    Input::QueuePointerDown(0, p);
    Input::QueuePointerUp(0, p);
}

bool ClickObject(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    if (!go) {
        Log::Error("click: no active object at \"" + path + "\"");
        return false;
    }
    // Calls the components directly, without pointer input, so the object needs no position on
    // screen. The first component that accepts the click ends the search.
    for (auto& c : go->components())
        if (c->OnScriptedClick()) return true;
    Log::Error("click: \"" + path + "\" has nothing clickable");
    return false;
}

void ScriptRunner::Load(const std::string& text, const std::string& name) {
    name_ = name;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so logged numbers match the file.
        ++n;
        std::istringstream ls(line);
        Command c{{}, {}, n};
        ls >> c.verb;
        // Only a leading # makes a comment: "wait 5 # x" has three arguments and is rejected
        // below.
        if (c.verb.empty() || c.verb[0] == '#') continue;
        std::string a;
        while (ls >> a) c.args.push_back(a);
        // An unknown verb or a wrong count leaves `ok` false, which lets BeforeFrame index `args`
        // without checking its size.
        static const std::vector<std::pair<std::string, size_t>> arity = {
            {"wait", 1}, {"tap", 2}, {"tap-object", 1}, {"click", 1}, {"drag", 5},
            {"key", 1}, {"hold", 2}, {"hold-key", 2}, {"screenshot", 1}, {"dump", 1}};
        bool ok = false;
        for (auto& [verb, count] : arity)
            if (verb == c.verb) ok = c.args.size() == count;
        if (!ok) {
            Log::Error(name_ + ":" + std::to_string(n) + ": cannot read \"" + line + "\"");
            continue;
        }
        commands_.push_back(std::move(c));
    }
}

bool ScriptRunner::LoadFile(const std::string& path) {
    std::ifstream f(path);
    if (!f) {
        Log::Error("cannot read script " + path);
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    Load(ss.str(), path);
    return true;
}

bool ScriptRunner::Finished() const {
    return next_ >= commands_.size() && !drag_ && !hold_ && waitFrames_ == 0;
}

void ScriptRunner::BeforeFrame() {
    // With "hold PATH 3" the press is queued in one call, the next two calls only count down, and
    // the third queues the release.
    if (hold_) {
        // The press was seen in the first frame; the release comes after N frames down.
        if (--hold_->framesLeft > 0) return;
        if (hold_->key.empty()) Input::QueuePointerUp(0, hold_->point);
        else Input::QueueKey(hold_->key, false);
        hold_.reset();
        return;
    }
    if (drag_) {
        Drag& d = *drag_;
        // Counting first makes t end at exactly 1: over 4 frames, x from 0 to 100 moves to 25, 50,
        // 75 and 100, and the release joins the last move.
        ++d.done;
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
    // Commands that queue no input, and those that fail, run on into the next one within the same
    // frame.
    while (next_ < commands_.size()) {
        const Command& c = commands_[next_++];
        auto where = name_ + ":" + std::to_string(c.line);
        if (c.verb == "wait") {
            float n = 0;
            if (!ParseFloat(c.args[0], n) || n < 0) { Log::Error(where + ": bad frame count"); continue; }
            // The fraction is dropped, so "wait 0.5" does not wait. This call counts as the first
            // waited frame: after "wait 1" the next call goes on.
            waitFrames_ = static_cast<int>(n);
            if (waitFrames_ > 0) { --waitFrames_; return; }
        } else if (c.verb == "tap") {
            float x, y;
            if (!ParseFloat(c.args[0], x) || !ParseFloat(c.args[1], y)) { Log::Error(where + ": bad tap"); continue; }
            QueueTap({x, y});
            return;  // one input gesture per frame
        } else if (c.verb == "tap-object") {
            auto p = ScreenPointOf(GameObject::Find(c.args[0]));
            if (!p) { Log::Error(where + ": cannot locate \"" + c.args[0] + "\" on screen"); continue; }
            // The point already has its origin at the bottom left; QueueTap would flip it again.
            Input::QueuePointerDown(0, *p);
            Input::QueuePointerUp(0, *p);
            return;
        } else if (c.verb == "click") {
            ClickObject(c.args[0]);
        } else if (c.verb == "drag") {
            float v[5];
            bool ok = true;
            for (int i = 0; i < 5; ++i) ok = ok && ParseFloat(c.args[i], v[i]);
            // Parsing stops at the first bad number, so `ok` must be tested before v[4] is read.
            // At least one frame also keeps the division by `frames` valid.
            if (!ok || v[4] < 1) { Log::Error(where + ": bad drag"); continue; }
            drag_ = Drag{{v[0], v[1]}, {v[2], v[3]}, static_cast<int>(v[4]), 0};
            Input::QueuePointerDown(0, FromTopLeft(drag_->from));
            return;
        } else if (c.verb == "key") {
            Input::QueueKey(c.args[0], true);
            Input::QueueKey(c.args[0], false);
            return;
        } else if (c.verb == "hold" || c.verb == "hold-key") {
            float n = 0;
            if (!ParseFloat(c.args[1], n) || n < 1) { Log::Error(where + ": bad frame count"); continue; }
            Hold h{{}, {}, static_cast<int>(n)};
            if (c.verb == "hold") {
                GameObject* go = GameObject::Find(c.args[0]);
                auto p = ScreenPointOf(go);
                if (!go || !p) { Log::Error(where + ": cannot locate \"" + c.args[0] + "\" on screen"); continue; }
                h.point = *p;
                Input::QueuePointerDown(0, h.point);
            } else {
                h.key = c.args[0];
                Input::QueueKey(h.key, true);
            }
            hold_ = h;
            return;
        } else if (c.verb == "screenshot") {
            if (!screenshotHook) Log::Warning(where + ": screenshot needs a window; skipped");
            else screenshotHook(c.args[0]);
        } else if (c.verb == "dump") {
            SceneDump::Write(c.args[0]);
        }
    }
}

}  // namespace engine::script
