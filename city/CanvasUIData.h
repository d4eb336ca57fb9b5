#pragma once
#include <string>

#include "core/Level.h"
#include "core/PanelRefresh.h"
#include "core/TextFormat.h"
#include "engine/Engine.h"

namespace engine {
class Text;
}

// The status strip of the city menu (level, score with its bar, silver, gold),
// and the crediting of a won battle's pending silver, score and loot.
class CanvasUIData : public engine::Component, public StatusPanel {
public:
    int i_silver = 0, i_gold = 0, i_level = 0, i_score = 0;
    // Pending battle rewards, re-read from the store every frame.
    int add_silver = 0, add_score = 0;
    static constexpr int delta_score = level::kPointsPerLevel;
    int pb_score = 0;       // whole levels in the score
    float pb_scoreLength = 0.0f;
    int i_goods1 = 0, i_goods2 = 0, i_goods3 = 0;
    std::string s_win1_name, s_win2_name, s_win3_name;
    int i_win1_quantity = 0, i_win2_quantity = 0, i_win3_quantity = 0;

    engine::Text* t_level = nullptr;
    engine::Text* t_score = nullptr;
    engine::Text* t_silver = nullptr;
    engine::Text* t_gold = nullptr;
    engine::GameObject* sprPB_Score = nullptr;
    engine::GameObject* canvasWinBattle = nullptr;
    std::string currentScene;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Looks up the status texts and the bar, then shows everything afresh.
    void RefreshStatus() override;
    // Credits the pending silver and score and shows the four values.
    void GetPlayerUIData() override;
    void SetScoreBar() override;
    void SetLevel();
    // The level for a score; raises the stored level when it is lower.
    int CalculateLevel(int score);
    // Moves the three loot slots into the goods stock.
    void UpdateGoodsData();
    void ShowCanvasWinBattle();

private:
    bool InCity() const;
    void CreditPending();
    // Requests that come before the panel has started are ignored: it shows the stored values then.
    bool b_started = false;
    bool b_creditFailed = false;
    textformat::NumberStyle style_;
};
