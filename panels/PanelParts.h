#pragma once
// The parts of the city menu's panels, found by path with one log line when
// the content lacks one, and the small chores every list panel shares.
#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace PanelParts {

// The object at path (a name, a root path, or a child path under `root`).
engine::GameObject* Find(const std::string& owner, const std::string& path);
engine::GameObject* Child(const std::string& owner, engine::GameObject* root, const std::string& childPath);
engine::Text* TextAt(const std::string& owner, const std::string& path);
engine::Button* ButtonAt(const std::string& owner, const std::string& path);
engine::Toggle* ToggleAt(const std::string& owner, const std::string& path);
engine::Slider* SliderAt(const std::string& owner, const std::string& path);
engine::Text* ChildText(const std::string& owner, engine::GameObject* root, const std::string& childPath);
engine::Image* ChildImage(const std::string& owner, engine::GameObject* root, const std::string& childPath);
engine::Button* ChildButton(const std::string& owner, engine::GameObject* root, const std::string& childPath);

// Wires the button at path to fn; false (logged) when there is none.
bool Wire(const std::string& owner, const std::string& path, std::function<void()> fn);

// Removes every child of a list's content at the end of the frame. The old
// items leave the list at once, so a rebuild in the same frame never shows
// (or finds by name) two items for one entry.
void ClearChildren(engine::GameObject* content);

// Instantiates a list item under content, keeping its local layout, and names it.
engine::GameObject* AddItem(const std::string& owner, const std::string& templatePath, engine::GameObject* content,
                            const std::string& name);

// Scrolls the scroll view on go to its left end or its top.
void ScrollToLeft(engine::GameObject* go);
void ScrollToTop(engine::GameObject* go);

// A close button that hides the panel and gives the map its dragging back.
void WireClose(const std::string& owner, const std::string& panelName);
// A panel's message box: hidden now, hidden again by its own close button.
void WireMessageBox(const std::string& owner, const std::string& boxPath, const std::string& closePath);
// Sets the box's text and shows it.
void ShowMessageBox(const std::string& owner, const std::string& boxPath, const std::string& textPath,
                    const std::string& text);

// Decimal text as the data files write it, parsed strictly; throws DataError naming what it was.
int ParseDecimal(const std::string& what, const std::string& text);

}  // namespace PanelParts
