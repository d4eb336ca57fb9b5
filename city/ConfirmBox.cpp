/*
 * Fills a shared yes/no box with a question, rewires its two buttons for that question and shows
 * it. The box is looked up by path on each call, so only the listener ids carry over between
 * questions.
 */
#include "city/ConfirmBox.h"

#include "engine/Engine.h"
#include "panels/PanelParts.h"
#include "panels/PanelSwitch.h"

void ConfirmBox::Hide() const { PanelSwitch::Show(box_, false); }

bool ConfirmBox::IsShown() const {
    engine::GameObject* box = engine::GameObject::Find(box_);
    return box && PanelSwitch::IsShown(box);
}

void ConfirmBox::Ask(const std::string& picture, const std::string& question, const std::string& yes,
                     const std::string& no, std::function<void()> onYes) {
    engine::GameObject* box = PanelParts::Find(owner_, box_);
    // Without the box the question is dropped and onYes never runs.
    if (!box) return;
    if (auto* img = PanelParts::ChildImage(owner_, box, "Panel/Image/img")) img->SetSprite(picture);
    if (auto* text = PanelParts::ChildText(owner_, box, "Panel/Image/Text")) text->SetText(question);
    if (auto* label = PanelParts::ChildText(owner_, box, "Panel/Image/btnYes/Text")) label->SetText(yes);
    if (auto* label = PanelParts::ChildText(owner_, box, "Panel/Image/btnNo/Text")) label->SetText(no);
    // Each question wires its own answer; the last one asked is the one answered.
    if (auto* btn = PanelParts::ChildButton(owner_, box, "Panel/Image/btnYes")) {
        // If the earlier listener stayed, one tap would also run the answer to a previous
        // question.
        btn->onClick.RemoveListener(yesId_);
        yesId_ = btn->onClick.AddListener([box, fn = std::move(onYes)] {
            // Hidden before the answer runs, so this hiding cannot undo anything the answer shows.
            PanelSwitch::Show(box, false);
            if (fn) fn();
        });
    }
    if (auto* btn = PanelParts::ChildButton(owner_, box, "Panel/Image/btnNo")) {
        btn->onClick.RemoveListener(noId_);
        noId_ = btn->onClick.AddListener([box] { PanelSwitch::Show(box, false); });
    }
    PanelSwitch::Show(box, true);
}
