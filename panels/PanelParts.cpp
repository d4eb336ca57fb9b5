/*
 * Looks up scene objects and their UI components for panel code, wires buttons, fills and clears
 * lists, and opens and closes panels and message boxes. Most lookups run in two stages: Find or
 * Child gets the object, then Part gets the component from it. A failed lookup is logged under the
 * caller's owner name and comes back as null, so callers must test the result. ParseDecimal
 * differs: it throws.
 */
#include "panels/PanelParts.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/Engine.h"
#include "panels/PanelSwitch.h"

using engine::GameObject;
using engine::Log;

namespace PanelParts {

GameObject* Find(const std::string& owner, const std::string& path) {
    GameObject* go = GameObject::Find(path);
    if (!go) Log::Error(owner + ": \"" + path + "\" is missing from the scene");
    return go;
}

// A null root returns null without a log entry, so a result from Find can be passed straight in
// and a missing root is reported just once.
GameObject* Child(const std::string& owner, GameObject* root, const std::string& childPath) {
    if (!root) return nullptr;
    engine::Transform* t = root->transform->Find(childPath);
    if (!t) {
        Log::Error(owner + ": \"" + root->name + "\" has no child \"" + childPath + "\"");
        return nullptr;
    }
    return t->gameObject;
}

namespace {
// A null object is passed over silently because Find or Child has already dealt with it; only an
// object that lacks the component is logged here.
template <class T> T* Part(const std::string& owner, GameObject* go, const std::string& what, const char* kind) {
    if (!go) return nullptr;
    T* part = go->GetComponent<T>();
    if (!part) Log::Error(owner + ": \"" + what + "\" has no " + kind);
    return part;
}
}  // namespace

engine::Text* TextAt(const std::string& owner, const std::string& path) {
    return Part<engine::Text>(owner, Find(owner, path), path, "text");
}
engine::Button* ButtonAt(const std::string& owner, const std::string& path) {
    return Part<engine::Button>(owner, Find(owner, path), path, "button");
}
engine::Toggle* ToggleAt(const std::string& owner, const std::string& path) {
    return Part<engine::Toggle>(owner, Find(owner, path), path, "toggle");
}
engine::Slider* SliderAt(const std::string& owner, const std::string& path) {
    return Part<engine::Slider>(owner, Find(owner, path), path, "slider");
}
engine::Text* ChildText(const std::string& owner, GameObject* root, const std::string& childPath) {
    return Part<engine::Text>(owner, Child(owner, root, childPath), childPath, "text");
}
engine::Image* ChildImage(const std::string& owner, GameObject* root, const std::string& childPath) {
    return Part<engine::Image>(owner, Child(owner, root, childPath), childPath, "image");
}
engine::Button* ChildButton(const std::string& owner, GameObject* root, const std::string& childPath) {
    return Part<engine::Button>(owner, Child(owner, root, childPath), childPath, "button");
}

// False means the button was not found and fn was dropped; ButtonAt has already logged why.
bool Wire(const std::string& owner, const std::string& path, std::function<void()> fn) {
    auto* button = ButtonAt(owner, path);
    if (!button) return false;
    button->onClick.AddListener(std::move(fn));
    return true;
}

void ClearChildren(GameObject* content) {
    if (!content) return;
    // The loop walks a local copy of the list, so removing children cannot disturb the iteration.
    std::vector<engine::Transform*> children = content->transform->children();
    for (engine::Transform* child : children) {
        // Switched off before Destroy, so the old item is already inactive whenever its removal
        // takes effect.
        child->gameObject->SetActive(false);
        engine::Destroy(child->gameObject);
    }
}

GameObject* AddItem(const std::string& owner, const std::string& templatePath, GameObject* content,
                    const std::string& name) {
    if (!content) return nullptr;
    GameObject* item = engine::Instantiate(templatePath, content->transform);
    if (!item) {
        Log::Error(owner + ": list item template \"" + templatePath + "\" is missing");
        return nullptr;
    }
    item->name = name;
    return item;
}

void ScrollToLeft(GameObject* go) {
    if (auto* scroll = go ? go->GetComponent<engine::ScrollRect>() : nullptr) scroll->SetHorizontalNormalizedPosition(0);
}
void ScrollToTop(GameObject* go) {
    // Vertical position counts up from the bottom, so the top is 1, whereas the left edge is 0.
    if (auto* scroll = go ? go->GetComponent<engine::ScrollRect>() : nullptr) scroll->SetVerticalNormalizedPosition(1);
}

void WireClose(const std::string& owner, const std::string& panelName) {
    GameObject* panel = Find(owner, panelName);
    if (!panel) return;
    // The listener keeps the raw panel pointer, so the panel must still exist when the button is
    // clicked.
    Wire(owner, panelName + "/Panel/Panel/btnClose", [panel] {
        PanelSwitch::SetMapDragging(true);
        PanelSwitch::Show(panel, false);
    });
}

// Hides the box as part of wiring, even when the close button turns out to be missing.
void WireMessageBox(const std::string& owner, const std::string& boxPath, const std::string& closePath) {
    GameObject* box = Find(owner, boxPath);
    if (!box) return;
    PanelSwitch::Show(box, false);
    Wire(owner, closePath, [box] { PanelSwitch::Show(box, false); });
}

void ShowMessageBox(const std::string& owner, const std::string& boxPath, const std::string& textPath,
                    const std::string& text) {
    // The text is set before the box is shown. If the text object is missing, that is logged and
    // the box still opens with its previous content.
    if (auto* t = TextAt(owner, textPath)) t->SetText(text);
    PanelSwitch::Show(boxPath, true);
}

// Throws DataError, quoting the offending text, so bad data cannot pass as a number such as 0.
int ParseDecimal(const std::string& what, const std::string& text) {
    std::optional<int32_t> v = engine::ElementScan::ParseInt(text);
    if (!v) throw engine::DataError(what + " \"" + text + "\" is not a decimal integer");
    return *v;
}

}  // namespace PanelParts
