#pragma once
#include "engine/Engine.h"

// On the mission-result panel "CanvasMissionResult": the video offer
// "CanvasMissionResult/CanvasAds" comes after the result has been seen. An
// offer opened with the result waits until the result has been on screen for
// kReadSeconds (real time), then opens beside it.
class MissionResultOffer : public engine::Component {
public:
    static constexpr double kReadSeconds = 2.0;

    void LateUpdate() override;
    bool Holding() const { return b_held; }

private:
    double shownSince_ = -1.0;  // real time the result came up; -1 while it is hidden
    bool b_held = false;
};
