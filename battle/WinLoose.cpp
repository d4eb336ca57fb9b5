#include "battle/WinLoose.h"

#include <memory>

#include "ads/RewardedAdsClass.h"
#include "ads/VideoAllowance.h"
#include "city/ManageGoodsAdapter.h"
#include "city/SendMissionResult.h"
#include "core/StoreKeys.h"

REGISTER_COMPONENT(WinLoose);

using engine::GameObject;
using engine::PersistentStore;
using engine::Random;

namespace {
constexpr const char* kLane = "3_BattleScene";
constexpr const char* kArena = "4_ArenaScene";
constexpr const char* kCorsair = "5_CorsairScene";
constexpr const char* kResultPicture = "SCRIBE_1";

SendMissionResult* ResultPanel() {
    GameObject* go = GameObject::Find("CanvasMissionResult");
    auto* panel = go ? go->GetComponent<SendMissionResult>() : nullptr;
    if (!panel) engine::Log::Error("WinLoose: the mission-result panel \"CanvasMissionResult\" is missing");
    return panel;
}

// Both ends included.
int Draw(int lo, int hi) { return Random::Range(lo, hi + 1); }
}  // namespace

void WinLoose::Awake() { currScene = engine::SceneManager::ActiveSceneName(); }

void WinLoose::Start() {
    loc.ReadLangfile();
    s_langfile = loc.langfile();
    s_enemy = PersistentStore::GetString(keys::kEnemyGO);
    s_target_name = PersistentStore::GetString(keys::kNameTargetGO);
    s_corsair_name = PersistentStore::GetString(keys::kCorsairGO);
    bads1 = bads2 = false;
}

const std::string& WinLoose::LocalizeText(const std::string& s) { return loc.Lookup(TextTables::UI, s); }

std::string WinLoose::GetMissionGold(const std::string& target) {
    return SendMissionResult::MissionGold(target).value_or("");
}

std::string WinLoose::GetMissionResult(const std::string& target) {
    return SendMissionResult::MissionResult(target, s_langfile);
}

void WinLoose::Update() {
    BattleEnding::HoldFrozen();
    if (b_lost) return;  // the city is loading
    enemy = GameObject::FindWithTag("Enemy");
    player = GameObject::FindWithTag("Player");
    // A side counts as beaten only once it was seen afloat: a battle whose
    // set-up made no ships is neither won nor lost.
    b_seenEnemy = b_seenEnemy || enemy;
    b_seenPlayer = b_seenPlayer || player;
    bool victory = b_seenEnemy && !enemy && !b_won;
    bool defeat = b_seenPlayer && !player;
    // The last ship is seen going down before the outcome is acted on.
    ending_.Seen(victory, defeat);
    if (!ending_.Due(engine::Time::deltaTime)) return;
    victory = ending_.victory();
    defeat = ending_.defeat();
    {
        // Everything an outcome writes reaches the store together (both outcomes
        // in one frame too): a kill leaves the battle either unfinished or whole.
        PersistentStore::Batch batch;
        if (victory) Victory();
        if (defeat) Defeat();
    }
    if (victory && !defeat && currScene != kLane) BattleEnding::FreezeUnderPanel();
}

void WinLoose::OnDestroy() { BattleEnding::Thaw(); }

void WinLoose::Victory() {
    b_won = true;
    if (currScene == kLane) {
        CollectLoot("XML_Store/XML_enemy/BattleScene/" + PersistentStore::GetString(keys::kBattleScene));
        PersistentStore::SetString(keys::kResultBattle, "win");
        if (!s_enemy.empty()) PersistentStore::SetString(keys::Beaten(s_enemy), keys::kDead);
        engine::SceneManager::LoadScene("2_SceneCity");
    } else if (currScene == kArena) {
        CollectLoot("XML_Store/XML_enemy/ArenaScene/" + PersistentStore::GetString(keys::kArenaScene));
        if (!s_target_name.empty()) PersistentStore::SetString(keys::Beaten(s_target_name), keys::kDead);
        std::string text = LocalizeText("ReceiveGoldMission1v1");
        text += GetMissionGold(s_target_name);
        text += LocalizeText("NumberGold");
        if (auto* panel = ResultPanel()) panel->OpenResultText(kResultPicture, s_target_name, text);
        OfferVideo();
    } else if (currScene == kCorsair) {
        CollectCorsairLoot();
        if (!s_corsair_name.empty()) PersistentStore::SetString(keys::Beaten(s_corsair_name), keys::kDead);
        if (auto* panel = ResultPanel()) panel->OpenCorsairResult(kResultPicture, LocalizeText("ReceiveGold1v1"));
        OfferVideo();
    }
}

void WinLoose::Defeat() {
    b_lost = true;
    PersistentStore::SetString(keys::kResultBattle, "lost");
    // A lost mission is chosen afresh in the city.
    if (currScene != kLane) PersistentStore::DeleteKey(keys::kNameTargetGO);
    engine::SceneManager::LoadScene("2_SceneCity");
}

void WinLoose::CollectLoot(const std::string& enemyFile) {
    engine::ElementScan scan(enemyFile);
    while (scan.Next()) {
        if (scan.IsEnd()) continue;
        const std::string& name = scan.Name();
        if (name == "money") {
            PersistentStore::SetInt(keys::kAddSilver, scan.Int("silver"));
        } else if (name == "score") {
            PersistentStore::SetInt(keys::kAddScore, scan.Int("score"));
        } else if (name == "win1" || name == "win2" || name == "win3") {
            const int slot = name.back() - '0';
            int quantity = scan.Int("quantity");
            PersistentStore::SetString(keys::LootName(slot), scan.Attr("name").value_or(""));
            PersistentStore::SetInt(keys::LootQuantity(slot), quantity);
        }
    }
}

void WinLoose::CollectCorsairLoot() {
    PersistentStore::SetInt(keys::kAddSilver, Draw(10, 19));
    PersistentStore::SetInt(keys::kAddScore, Draw(20, 119));
    engine::ElementScan scan(ManageGoodsAdapter::kGoodsFile);
    while (scan.Next()) {
        if (scan.IsEnd()) continue;
        for (int slot = 1; slot <= 3; ++slot) {
            if (!PersistentStore::GetString(keys::LootName(slot)).empty()) continue;
            std::string id = scan.Attr("id").value_or("");
            if (id != std::to_string(Draw(0, 21))) continue;
            PersistentStore::SetString(keys::LootName(slot), scan.Attr("name").value_or(""));
            PersistentStore::SetInt(keys::LootQuantity(slot), Draw(1, 9));
        }
    }
}

void WinLoose::OfferVideo() {
    int adtimes = PersistentStore::GetInt(keys::kAdtimes);
    if (!VideoAllowance::Online() || adtimes > 1) return;
    s1 = LocalizeText("WatchVideo");
    s2 = VideoAllowance::Counter(adtimes);
    if (!bads1) {
        if (auto* panel = ResultPanel()) panel->OpenAdsWindow(s1, s2);
        bads1 = true;
    }
    if (!bads2) {
        bads2 = true;
        if (Draw(0, 6) != 3) return;
        auto request = std::make_shared<RewardedAdsClass>();
        request->Start();
        if (!request->ShowAd()) return;
        PersistentStore::SetInt(keys::kAdtimes, ++adtimes);
        // The allowance's wait starts whichever offer used it up.
        if (adtimes == VideoAllowance::kVideos) VideoAllowance::StartWait();
    }
}
