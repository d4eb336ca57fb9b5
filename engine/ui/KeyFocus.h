#pragma once
// Menus by keys and by pad. A focus frame moves between the controls of the
// topmost drawn canvas that has any (a panel over the menu, a question over
// the panel): the arrow keys, the d-pad or the left stick move it to the
// nearest control that way, Return or the pad's A presses it as a click
// would. It never lands on a control that is switched off, hidden, greyed
// or scrolled out of reach; one inside a scroll view is scrolled into sight.
// When a canvas comes on top the focus starts on its main button (named by
// PreferMain, else the first control in reading order that is not a close
// button). Escape and B are the game's back keys and are not read here.
//
// Objects of the world can be focused too (a city on the map, a ship on a
// city's waters): AddWorldTargets names their tag; confirming taps where one
// is on screen. They join the controls of the lowest canvas (the menu).
//
// The frame shows from the first key or pad press and hides at a touch or
// a click, so a pointer player sees nothing extra.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"
#include "engine/scene/Runtime.h"

namespace engine {

class GameObject;
struct UIDrawList;

class KeyFocus : public Service {
public:
    explicit KeyFocus(Runtime& runtime);
    const char* Name() const override { return "KeyFocus"; }
    void BeginFrame() override;
    void SceneUnloading(Scene& scene) override;

    // The focused control or world object; nullptr when none.
    static GameObject* Focused();
    static bool FrameShown();
    // Its screen rectangle, pixels, origin bottom left.
    static Rect FocusRect();
    // The main button of a canvas named `canvasName`: the first of `names`
    // (object names below it) that can take the focus.
    static void PreferMain(const std::string& canvasName, std::vector<std::string> names);
    // World objects of this tag take the focus with the menu's controls.
    static void AddWorldTargets(const std::string& tag);
    // Appends the focus frame to the UI's draw list (drawn over everything).
    static void Draw(UIDrawList& list);

private:
    Runtime& runtime_;
};

}  // namespace engine
