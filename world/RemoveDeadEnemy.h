#pragma once
#include <optional>
#include <string>

#include "engine/Engine.h"

// Brings every beaten battle enemy and corsair back onto the water when it
// starts. Mission targets stay beaten.
class RemoveDeadEnemy : public engine::Component {
public:
    std::optional<engine::ElementScan> reader;
    std::string corsair_name, corsair_name1, battle_name, battle_name1;

    static constexpr const char* kCorsairList = "XML_Store/XML_enemy/CorsairScene/corsairlist";
    static constexpr const char* kBattleList = "XML_Store/XML_enemy/BattleScene/battlelist";

    void Start() override;
};
