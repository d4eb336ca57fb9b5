/*
 * Times how long the result panel has been showing, closes an offer that is open too early and
 * remembers it in b_held, so that it opens once the reading time is up.
 */
#include "battle/MissionResultOffer.h"

#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(MissionResultOffer);

using engine::GameObject;

void MissionResultOffer::LateUpdate() {
    GameObject* offer = nullptr;
    if (engine::Transform* t = transform()->Find("CanvasAds")) offer = t->gameObject;
    if (!offer) return;
    const bool resultShown = PanelSwitch::IsShown(gameObject);
    const double now = engine::Time::realtimeSinceStartup;
    if (!resultShown) {
        // Back to -1, so the next showing counts its seconds from the start.
        shownSince_ = -1.0;
        return;
    }
    if (shownSince_ < 0) shownSince_ = now;
    const bool read = now - shownSince_ >= kReadSeconds;
    // Opened before the result was read: put away until it has been.
    if (!read && PanelSwitch::IsShown(offer)) {
        PanelSwitch::Show(offer, false);
        b_held = true;
    }
    if (read && b_held) {
        b_held = false;
        PanelSwitch::Show(offer, true);
    }
}
