#include "city/CanvasUIData.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>

#include "city/CanvasUI.h"
#include "city/NextLevelNotice.h"
#include "city/ShowPlayerDataUI.h"
#include "core/LocalizedTable.h"
#include "core/Names.h"
#include "core/Purse.h"
#include "core/StoreKeys.h"
#include "core/StoredCount.h"
#include "core/TextFormat.h"
#include "core/goods.h"
#include "engine/ui/Text.h"
#include "panels/PanelSwitch.h"

REGISTER_COMPONENT(CanvasUIData);

using engine::GameObject;
using engine::Log;
using engine::PersistentStore;

namespace {
constexpr const char* kStrip = "CanvasUI/ScrollViewUp/ContentCenter/";

engine::Text* FindText(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
    if (!text) Log::Error("CanvasUIData: status text \"" + path + "\" is missing");
    return text;
}

// Grouped digits, and the short form above six digits, so any amount fits the strip.
void Show(engine::Text* text, int value, const textformat::NumberStyle& style) {
    if (text) text->SetText(textformat::Short(value, style));
}

bool IsGoodsKey(const std::string& name) {
    const auto& keys = goods::Keys();
    return std::find(keys.begin(), keys.end(), name) != keys.end();
}
}  // namespace

void CanvasUIData::Awake() { currentScene = engine::SceneManager::ActiveSceneName(); }

bool CanvasUIData::InCity() const { return currentScene == scenes::kCity; }

void CanvasUIData::Start() {
    b_started = true;
    LocalizedTable loc;
    loc.ReadLangfile();
    // Before the first start has chosen a language the English forms serve.
    if (!loc.langfile().empty()) {
        try {
            style_ = textformat::NumberStyle::From(loc);
        } catch (const engine::DataError& e) {
            Log::Error(std::string("CanvasUIData: number forms not read: ") + e.what());
        }
    }
    RefreshStatus();
}

void CanvasUIData::RefreshStatus() {
    if (!b_started) return;
    t_level = FindText(std::string(kStrip) + "p_score/t_level");
    t_score = FindText(std::string(kStrip) + "p_score/t_score");
    t_silver = FindText(std::string(kStrip) + "p_money/t_silver");
    t_gold = FindText(std::string(kStrip) + "p_money/t_gold");
    sprPB_Score = GameObject::Find(std::string(kStrip) + "p_score/img_score_pb");
    if (!sprPB_Score) Log::Error("CanvasUIData: score bar \"" + std::string(kStrip) + "p_score/img_score_pb\" is missing");
    GetPlayerUIData();
    SetScoreBar();
    SetLevel();
}

void CanvasUIData::GetPlayerUIData() {
    if (!b_started) return;
    i_silver = purse::Add(PersistentStore::GetInt(keys::kSilver), add_silver);
    PersistentStore::SetInt(keys::kSilver, i_silver);
    i_gold = PersistentStore::GetInt(keys::kGold);
    i_level = PersistentStore::GetInt(keys::kLevel);
    i_score = purse::Add(PersistentStore::GetInt(keys::kScore), add_score);
    PersistentStore::SetInt(keys::kScore, i_score);
    Show(t_level, i_level, style_);
    Show(t_score, i_score, style_);
    Show(t_silver, i_silver, style_);
    Show(t_gold, i_gold, style_);
}

void CanvasUIData::SetScoreBar() {
    if (!b_started) return;
    int score = std::max(0, i_score);
    pb_score = level::LevelForScore(score);
    pb_scoreLength = level::LevelProgress(score);
    if (sprPB_Score) {
        sprPB_Score->transform->localScale = {pb_scoreLength, 1.0f, 1.0f};
        sprPB_Score->transform->Touch();
    }
}

void CanvasUIData::SetLevel() {
    i_level = CalculateLevel(i_score);
    Show(t_level, i_level, style_);
}

int CanvasUIData::CalculateLevel(int score) {
    int stored = PersistentStore::GetInt(keys::kLevel);
    int computed = level::LevelForScore(score);
    if (stored < computed) {
        // The notice names the new level and what it opens; it waits for the outcome panel to close.
        if (InCity()) {
            GameObject* panel = GameObject::Find(NextLevelNotice::kPanel);
            if (auto* notice = panel ? panel->GetComponent<NextLevelNotice>() : nullptr) {
                notice->Announce(stored, computed);
            } else {
                PanelSwitch::Show(NextLevelNotice::kPanel, true);
                PanelSwitch::SetMapDragging(false);
            }
        }
        PersistentStore::SetInt(keys::kLevel, computed);
    }
    return computed;
}

void CanvasUIData::UpdateGoodsData() {
    s_win1_name = PersistentStore::GetString(keys::kWin1Name);
    s_win2_name = PersistentStore::GetString(keys::kWin2Name);
    s_win3_name = PersistentStore::GetString(keys::kWin3Name);
    i_win1_quantity = storedcount::Read(keys::kWin1Quantity, 0);
    i_win2_quantity = storedcount::Read(keys::kWin2Quantity, 0);
    i_win3_quantity = storedcount::Read(keys::kWin3Quantity, 0);

    auto credit = [](const std::string& name, int quantity, int& stock) {
        if (name.empty()) return;
        // Loot is always a good; any other name would pay into silver, gold or the level.
        if (!IsGoodsKey(name)) {
            Log::Error("CanvasUIData: loot \"" + name + "\" is no goods key; not credited");
            return;
        }
        stock = purse::Add(PersistentStore::GetInt(name), quantity);
        PersistentStore::SetInt(name, stock);
    };
    credit(s_win1_name, i_win1_quantity, i_goods1);
    credit(s_win2_name, i_win2_quantity, i_goods2);
    credit(s_win3_name, i_win3_quantity, i_goods3);

    PersistentStore::SetString(keys::kWin1Name, "");
    PersistentStore::SetString(keys::kWin2Name, "");
    PersistentStore::SetString(keys::kWin3Name, "");
    PersistentStore::SetInt(keys::kWin1Quantity, 0);
    PersistentStore::SetInt(keys::kWin2Quantity, 0);
    PersistentStore::SetInt(keys::kWin3Quantity, 0);
}

void CanvasUIData::ShowCanvasWinBattle() {
    if (!InCity()) return;
    canvasWinBattle = GameObject::Find("CanvasWinBattle");
    if (!canvasWinBattle) {
        Log::Error("CanvasUIData: panel \"CanvasWinBattle\" is missing from scene " + currentScene);
        return;
    }
    PanelSwitch::Show(canvasWinBattle, true);
    PanelSwitch::SetMapDragging(false);
}

void CanvasUIData::Update() {
    // A pending reward is never negative: a damaged one is put right, not left in the store.
    add_silver = storedcount::Read(keys::kAddSilver, 0);
    add_score = storedcount::Read(keys::kAddScore, 0);
    if (add_silver <= 0 && add_score <= 0) {
        // Nothing pending; a later refresh by another panel must not add these.
        add_silver = add_score = 0;
        return;
    }
    // A credit that failed stays pending for the next scene, not every frame.
    if (b_creditFailed) {
        add_silver = add_score = 0;
        return;
    }
    CreditPending();
}

void CanvasUIData::CreditPending() {
    // The fields go back to 0 whatever happens, so no later refresh adds them.
    struct ClearFields {
        CanvasUIData* self;
        ~ClearFields() { self->add_silver = self->add_score = 0; }
    } clear{this};

    // Crediting and clearing the pending keys are one transaction: a kill at
    // any point leaves the reward either paid once or still pending, and a
    // step that throws undoes the lot (it stays pending for the next scene).
    std::exception_ptr panelFailure;
    b_creditFailed = true;
    {
        PersistentStore::Batch batch;
        ShowCanvasWinBattle();
        GetPlayerUIData();
        SetScoreBar();
        SetLevel();
        UpdateGoodsData();
        // The victory panel reads the pending silver, so it comes before the
        // reset; its own failure (a missing text) does not stop the credit.
        if (InCity())
            if (auto* victory = FindPanel<ShowPlayerDataUI>("CanvasWinBattle")) {
                try {
                    victory->CanvasWinBattle();
                } catch (...) {
                    panelFailure = std::current_exception();
                }
            }
        PersistentStore::SetInt(keys::kAddSilver, 0);
        PersistentStore::SetInt(keys::kAddScore, 0);
    }
    b_creditFailed = false;
    if (panelFailure) std::rethrow_exception(panelFailure);
}
