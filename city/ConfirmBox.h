#pragma once
// A panel's question before a trade: "CanvasConfirm" under the panel's sheet,
// with a picture "Panel/Image/img", the question "Panel/Image/Text" and two
// answers "Panel/Image/btnYes" and "Panel/Image/btnNo". Its dimmed backdrop
// takes every touch while it is up, so a second tap on the panel's own
// button cannot trade again behind it.
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

class ConfirmBox {
public:
    ConfirmBox(std::string owner, std::string boxPath) : owner_(std::move(owner)), box_(std::move(boxPath)) {}

    // Hides the box (when the panel starts).
    void Hide() const;
    // Shows the question; `onYes` runs once, after the box is hidden, when the player agrees.
    void Ask(const std::string& picture, const std::string& question, const std::string& yes, const std::string& no,
             std::function<void()> onYes);
    bool IsShown() const;

private:
    std::string owner_;
    std::string box_;
    // The answers' own listeners, replaced by each question; other listeners
    // of the buttons (their click sound) stay.
    int yesId_ = 0, noId_ = 0;
};
