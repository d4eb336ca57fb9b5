#pragma once
#include <string>

#include "core/LocalizedTable.h"
#include "battle/BattleEnding.h"
#include "engine/Engine.h"

// The outcome watcher of each battle scene: when no enemy is afloat it writes
// the victory's rewards (silver, score and loot to be credited in the city,
// and the mission's or corsair's gold, paid at once) together with the "dead"
// mark of the beaten ship, in one store transaction; when the player's ship is
// gone it sends the player back to the city with "lost". A lane battle returns
// to the city on either outcome; arena and corsair victories open the
// mission-result panel, whose buttons only leave, and may offer a video.
// A foe already marked "dead" (a replayed battle) is a practice: its victory
// pays nothing.
class WinLoose : public engine::Component {
public:
    engine::GameObject* player = nullptr;
    engine::GameObject* enemy = nullptr;
    std::string s_enemy, s_target_name, s_corsair_name;
    std::string s_langfile;
    std::string s1, s2;
    bool bads1 = false, bads2 = false;
    std::string currScene;
    int add_gold = 0;       // the gold this victory paid
    bool b_practice = false;  // the foe was beaten before: nothing to win

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    const std::string& LocalizeText(const std::string& s);
    static std::string GetMissionGold(const std::string& target);
    std::string GetMissionResult(const std::string& target);

private:
    // The store side of each outcome (inside one batch), then what the player sees.
    void WriteVictory();
    void ShowVictory();
    void WriteDefeat();
    void PayGold();
    void CollectLoot(const std::string& enemyFile);
    void CollectCorsairLoot();
    void OfferVideo();
    LocalizedTable loc;
    bool b_won = false, b_lost = false;
    BattleEnding ending_;
    bool b_seenEnemy = false, b_seenPlayer = false;
};
