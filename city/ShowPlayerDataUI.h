#pragma once
#include <cstdint>
#include <string>

#include "core/LocalizedTable.h"
#include "engine/Engine.h"

// On the city's victory panel "CanvasWinBattle": when the city starts it
// shows the victory or defeat panel of the battle just fought and puts the
// loot into the goods; it fills the victory panel when the city menu credits
// the battle's silver and score.
class ShowPlayerDataUI : public engine::Component {
public:
    std::string s_win1_name, s_win2_name, s_win3_name;
    int32_t i_win1_quantity = 0, i_win2_quantity = 0, i_win3_quantity = 0;
    std::string s_resultBattle;
    int32_t add_silver = 0;
    std::string s_langfile;
    engine::GameObject* canvasWinBattle = nullptr;
    engine::GameObject* canvasLooseBattle = nullptr;
    engine::GameObject* btnClose = nullptr;

    void Start() override;
    // Fills the victory panel; the city menu calls it while crediting the
    // battle (it reads the pending silver, so before that is reset).
    virtual void CanvasWinBattle();
    // A goods name by key.
    const std::string& LocalizeText(const std::string& s);

private:
    void ShowOutcome();
    void FillRow(const std::string& row, const std::string& key, int32_t quantity);
    LocalizedTable loc;
};
