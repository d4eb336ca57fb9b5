#pragma once
#include <string>

#include "core/LocalizedTable.h"
#include "engine/Engine.h"
#include "engine/platform/DateTime.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// The money panel "CanvasMoney" of the city menu: the video allowance, the
// countdown of its wait and the watch button that plays a video for 2 gold.
class CanvasMoneyData : public engine::Component {
public:
    int adtimes = 0;
    engine::DateTime adTime;
    engine::TimeSpan diff;
    bool ads_full = false;
    engine::Button* btnAds = nullptr;
    engine::Text* txtTitle = nullptr;
    engine::Text* txtTimer = nullptr;
    engine::Text* txtQuantity = nullptr;
    engine::GameObject* CanvasMoney = nullptr;
    std::string s_langfile;

    void Start() override;
    void Update() override;
    void OnClick();
    const std::string& LocalizeText(const std::string& name);

private:
    void SetButton(bool on);
    LocalizedTable loc;
    engine::GameObject* goReward = nullptr;  // "+2" beside the button, when the panel has it
};
