#pragma once
// Scripted play: one command a line. Key names go in any case ("key space").
// A command that cannot be done (a line that does not read, an unknown key, an
// object that is missing, switched off or hidden, a file not written) logs one
// warning with the script's line number, and the script goes on.
//   wait N | tap X Y | tap-object NAME | click PATH | drag X1 Y1 X2 Y2 FRAMES
//   key NAME | hold PATH FRAMES | hold-key NAME FRAMES | screenshot FILE | dump FILE | # comment
//   pad NAME | hold-pad NAME FRAMES | plug-pad | unplug-pad
// `pad` and `hold-pad` press an input of SDL's virtual pad ("A", "Start",
// "DPad Left", "Left Stick Left", "Right Trigger"), plugging it in on first
// use; `unplug-pad` pulls it out, as a player pulls out a cable.
// `hold` presses the UI object at PATH (its rectangle's centre) and keeps the
// pointer down for FRAMES frames before releasing; `hold-key` does the same
// with a key. The script waits for the release before its next command.
// Tap and drag positions are pixels with the origin at the top left.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace engine::script {

class ScriptRunner {
public:
    // Parses the text; bad lines are logged with their number and skipped.
    void Load(const std::string& text, const std::string& name = "script");
    // Reads and loads a script file; false and one log line when it cannot be read.
    bool LoadFile(const std::string& path);
    // A script file's text: at most kMaxBytes of a file that is not a folder.
    // Nothing, and why in `why`, when it cannot be read.
    static constexpr size_t kMaxBytes = 1 << 20;
    static std::optional<std::string> ReadFile(const std::string& path, std::string& why);
    // Runs the commands due before the next frame.
    void BeforeFrame();
    bool Finished() const;

    // Set by the window layer: saves the frame last shown, "" when written, else
    // why not. A screenshot without a window is logged and skipped.
    static inline std::function<std::string(const std::string&)> screenshotHook;

private:
    struct Command {
        std::string verb;
        std::vector<std::string> args;
        int line;
    };
    std::vector<Command> commands_;
    size_t next_ = 0;
    int waitFrames_ = 0;
    // A drag in progress: one move per frame.
    struct Drag {
        Vector2 from, to;
        int frames, done;
    };
    std::optional<Drag> drag_;
    // A press held down: a key name, or a pointer at `point` when key is empty.
    struct Hold {
        std::string key;
        Vector2 point;
        int framesLeft;
    };
    std::optional<Hold> hold_;
    std::string name_;
};

// Where a tap on an object lands: the UI rectangle's centre, or the main
// camera's projection of the object's position. Pixels, origin bottom left.
std::optional<Vector2> ScreenPointOf(GameObject* object);
// Later modules (the UI) add better locators; the first that answers wins.
void AddScreenLocator(std::function<std::optional<Vector2>(GameObject*)> locator);
// Later modules also say when an object is not to be seen (a part of a canvas
// that is not drawn): the check returns why, or "" when it is in sight.
void AddHiddenCheck(std::function<std::string(GameObject*)> check);

// Where a tap on the active object `nameOrPath` lands; nothing, and why in
// `why` ("is not in the scene", "is switched off ...", "is on a hidden canvas ..."), when
// it is missing, inactive, hidden or out of every camera's view.
std::optional<Vector2> LocateForTap(const std::string& nameOrPath, std::string& why);

// Helpers shared by scripts and the harness.
void QueueTap(Vector2 topLeftPixels);
// Clicks the UI button or toggle at `path`: "" when it took the click, else why not.
std::string ClickObject(const std::string& path);
Vector2 FromTopLeft(Vector2 p);

}  // namespace engine::script
