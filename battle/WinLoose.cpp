/*
 * Decides when a battle is won or lost, stores the outcome and leads the player out of it. Update
 * watches for the last ship of either side to vanish, lets ending_ delay the outcome, then writes
 * first and shows afterwards. The scene name picks the branch throughout: the lane goes straight
 * back to the city, while the arena and the corsair battle open the result panel and may offer a
 * video. Start must have read the names of the foes before, since rewards, marks and texts depend
 * on them.
 */
#include "battle/WinLoose.h"

#include <algorithm>
#include <exception>

#include "ads/VideoAllowance.h"
#include "battle/SendMissionResult.h"
#include "city/ManageGoodsAdapter.h"
#include "core/Names.h"
#include "core/Purse.h"
#include "core/StoreKeys.h"

REGISTER_COMPONENT(WinLoose);

using engine::GameObject;
using engine::PersistentStore;
using engine::Random;

namespace {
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
    const std::string& foe = currScene == scenes::kLane ? s_enemy : currScene == scenes::kArena ? s_target_name : s_corsair_name;
    // Fixed once at the start, because WriteVictory sets this very mark. Read again in
    // ShowVictory, it would make a first victory look like a replay.
    b_practice = !foe.empty() && PersistentStore::GetString(keys::Beaten(foe)) == keys::kDead;
    if (b_practice) engine::Log::Info("battle: \"" + foe + "\" was beaten before; this victory pays nothing");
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
    // Without b_won the missing enemy would count as a new victory on later frames and be paid
    // again.
    bool victory = b_seenEnemy && !enemy && !b_won;
    bool defeat = b_seenPlayer && !player;
    // The last ship is seen going down before the outcome is acted on.
    ending_.Seen(victory, defeat);
    if (!ending_.Due(engine::Time::deltaTime)) return;
    // From here the outcome is the one ending_ has recorded, not just what this frame sees.
    victory = ending_.victory();
    defeat = ending_.defeat();
    if (victory) b_won = true;
    if (defeat) b_lost = true;
    // Everything an outcome writes reaches the store together (both outcomes
    // in one frame too): a kill leaves the battle either unfinished, with
    // nothing paid, or won and paid in full, whichever way the player leaves.
    // A failed write undoes the lot; the panels still open, so the player can
    // leave, and the failure is reported after them.
    std::exception_ptr failure;
    try {
        PersistentStore::Batch batch;
        if (victory) WriteVictory();
        if (defeat) WriteDefeat();
    } catch (...) {
        // The exception is held back so that the panel or the city still opens; it is thrown on at
        // the end of Update.
        failure = std::current_exception();
    }
    if (victory) ShowVictory();
    if (defeat) engine::SceneManager::LoadScene(scenes::kCity);
    // No freeze when a scene is being loaded, that is after a defeat or on the lane, since no
    // panel stays open there.
    if (victory && !defeat && currScene != scenes::kLane) BattleEnding::FreezeUnderPanel();
    if (failure) std::rethrow_exception(failure);
}

// Ends the freeze together with the battle, so that it does not carry over into the next scene.
void WinLoose::OnDestroy() { BattleEnding::Thaw(); }

// The lane stores its loot and a "win" for the battle result but pays no gold here; the arena and
// the corsair battle store loot and pay gold at once. The foe is marked as beaten only if its name
// is known, as the mark's key is built from it.
void WinLoose::WriteVictory() {
    // A replay leaves the first victory's rewards as they were (pending or paid).
    if (b_practice) return;
    if (currScene == scenes::kLane) {
        CollectLoot("XML_Store/XML_enemy/BattleScene/" + PersistentStore::GetString(keys::kBattleScene));
        PersistentStore::SetString(keys::kResultBattle, "win");
        if (!s_enemy.empty()) PersistentStore::SetString(keys::Beaten(s_enemy), keys::kDead);
    } else if (currScene == scenes::kArena) {
        CollectLoot("XML_Store/XML_enemy/ArenaScene/" + PersistentStore::GetString(keys::kArenaScene));
        if (!s_target_name.empty()) PersistentStore::SetString(keys::Beaten(s_target_name), keys::kDead);
        PayGold();
    } else if (currScene == scenes::kCorsair) {
        CollectCorsairLoot();
        if (!s_corsair_name.empty()) PersistentStore::SetString(keys::Beaten(s_corsair_name), keys::kDead);
        PayGold();
    }
}

void WinLoose::PayGold() {
    add_gold = 0;
    if (currScene == scenes::kCorsair) {
        add_gold = SendMissionResult::kCorsairGold;
    } else {
        std::string gold = GetMissionGold(s_target_name);
        // An amount that cannot be parsed pays 0 and is logged, and a negative one is raised to 0,
        // so a victory takes no gold away.
        if (auto parsed = engine::ElementScan::ParseInt(gold)) add_gold = std::max(0, *parsed);
        else engine::Log::Error("battle: the mission of target \"" + s_target_name + "\" has no gold amount (\"" +
                                gold + "\"); it pays no gold");
    }
    PersistentStore::SetInt(keys::kGold, purse::Add(PersistentStore::GetInt(keys::kGold), add_gold));
}

// Runs after the store has been written. A missing panel is logged by ResultPanel and only its
// text is skipped.
void WinLoose::ShowVictory() {
    if (currScene == scenes::kLane) {
        engine::SceneManager::LoadScene(scenes::kCity);
        return;
    }
    auto* panel = ResultPanel();
    if (b_practice) {
        if (panel) panel->OpenCorsairResult(kResultPicture, LocalizeText("PracticeVictory"));
    } else if (currScene == scenes::kArena) {
        std::string text = LocalizeText("ReceiveGoldMission1v1");
        // The amount goes in as the text found in the mission list, between the two localized
        // parts; without a match it is empty.
        text += GetMissionGold(s_target_name);
        text += LocalizeText("NumberGold");
        if (panel) panel->OpenResultText(kResultPicture, s_target_name, text);
    } else if (currScene == scenes::kCorsair) {
        if (panel) panel->OpenCorsairResult(kResultPicture, LocalizeText("ReceiveGold1v1"));
    }
    OfferVideo();
}

// If both sides go down together, this runs after WriteVictory in the same batch, so on the lane
// "lost" replaces "win".
void WinLoose::WriteDefeat() {
    PersistentStore::SetString(keys::kResultBattle, "lost");
    // A lost mission is chosen afresh in the city.
    if (currScene != scenes::kLane) PersistentStore::DeleteKey(keys::kNameTargetGO);
}

// Sets the pending rewards instead of adding to them, and an element missing from the file leaves
// its key as it was. If an element occurs twice, the later one counts.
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
            // The last character gives the slot: "win2" ends in '2', and '2' - '0' is 2.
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
            // A slot that already holds a name is passed over, so the first hit stays and loot
            // still pending from before is kept.
            if (!PersistentStore::GetString(keys::LootName(slot)).empty()) continue;
            std::string id = scan.Attr("id").value_or("");
            // A new number from 0 to 21 is drawn for each good and each open slot, so a good with
            // an id in that range has a 1 in 22 chance per slot. One good may fill several slots,
            // and a slot may stay empty.
            if (id != std::to_string(Draw(0, 21))) continue;
            PersistentStore::SetString(keys::LootName(slot), scan.Attr("name").value_or(""));
            PersistentStore::SetInt(keys::LootQuantity(slot), Draw(1, 9));
        }
    }
}

// Both flags start false in Start, so the window opens and the draw is made at most once per
// battle. When no video is available neither flag is used up.
void WinLoose::OfferVideo() {
    if (!VideoAllowance::Available()) return;
    const int adtimes = VideoAllowance::Watched();
    s1 = LocalizeText("WatchVideo");
    s2 = VideoAllowance::Counter(adtimes);
    if (!bads1) {
        if (auto* panel = ResultPanel()) panel->OpenAdsWindow(s1, s2);
        bads1 = true;
    }
    if (!bads2) {
        // Set before the draw, so a draw that fails is not repeated.
        bads2 = true;
        // Seven equally likely numbers with one that passes: about one victory in seven goes on to
        // play a video directly.
        if (Draw(0, 6) != 3) return;
        // The allowance's wait starts whichever offer used it up.
        if (VideoAllowance::Play()) VideoAllowance::CountWatched();
    }
}
