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

// The mission-result panel "CanvasMissionResult" of the arena and corsair
// battles: the victory text, OK (back to the city; the victory itself paid the
// mission's gold, so every way out of the battle keeps it), and the video
// offer "CanvasMissionResult/CanvasAds" with its allowance.
class SendMissionResult : public engine::Component {
public:
    engine::Text* tx = nullptr;     // "Panel/Panel/PanelMsg/Text"
    engine::Image* img = nullptr;   // the picture of "Panel/Panel"
    engine::GameObject* CanvasMissionResult = nullptr;
    engine::GameObject* CanvasAds = nullptr;
    engine::Button* btnOK = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Button* btnAds = nullptr;
    engine::Button* btnNoAds = nullptr;
    engine::Text* txtTitleAds = nullptr;
    engine::Text* txtQuantityAds = nullptr;
    std::string s_langfile, s_target, s_target_name, s_xmlfolder, s_gold, s_text;
    int i_gold = 0, add_gold = 0;
    int adtimes = 0;
    engine::DateTime adTime;
    engine::TimeSpan diff;
    bool ads_full = false;
    std::string currScene;

    static inline const std::string kPictureFolder = "Canvas/MissionResult/ico/";
    static constexpr const char* kMissionList = "XML_Store/XML_mission/missionlist";
    // What a corsair victory pays in gold.
    static constexpr int kCorsairGold = 1;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OpenResultText(const std::string& img_name, const std::string& s_target_name, const std::string& s);
    void OpenCorsairResult(const std::string& img_name, const std::string& s_text);
    void OpenAdsWindow(const std::string& s1, const std::string& s2);

    // The mission lookups the battle outcome shares: the "gold" of the last
    // mission whose "target" matches (nothing when none does), and the
    // "result" text of that mission's text file in the language `langfile`.
    static std::optional<std::string> MissionGold(const std::string& target);
    static std::string MissionResult(const std::string& target, const std::string& langfile);

    // OK: hides the panel and returns to the city.
    void Leave();
    void WatchVideo();

private:
    std::string GetMissionGold(const std::string& target);
};
