#include "battle/PatrolMove.h"

#include <cmath>

REGISTER_COMPONENT(PatrolMove);

using engine::ElementScan;
using engine::PersistentStore;

namespace {
float Strict(const std::string& text, const std::string& what, const std::string& source) {
    auto v = ElementScan::ParseFloat(text);
    if (!v) throw engine::DataError(source + ": " + what + " \"" + text + "\" is not a number");
    return *v;
}
}  // namespace

void PatrolMove::Awake() { currScene = engine::SceneManager::ActiveSceneName(); }

void PatrolMove::FindPlayer() {
    if (!Player) Player = engine::GameObject::Find("goPlayer");
}

void PatrolMove::Start() {
    sgoName = gameObject->name;
    GO = transform()->root()->gameObject;
    if (!GO->CompareTag("Enemy")) return;
    if (currScene == "3_BattleScene") {
        s_battle = PersistentStore::GetString("battle_scene");
        const std::string layout = "XML_Store/XML_enemy/BattleScene/" + s_battle;
        ElementScan scan(layout);
        while (scan.Next()) {
            if (scan.IsEnd() || scan.Name() != "enemy" || scan.Attr("name") != sgoName) continue;
            s_pos1x = scan.Attr("pos1X").value_or("");
            s_pos1y = scan.Attr("pos1Y").value_or("");
            s_pos1z = scan.Attr("pos1Z").value_or("");
            s_pos2x = scan.Attr("pos2X").value_or("");
            s_pos2y = scan.Attr("pos2Y").value_or("");
            s_pos2z = scan.Attr("pos2Z").value_or("");
            s_speed = scan.Attr("speed").value_or("");
        }
        pos1 = {Strict(s_pos1x, "pos1X", layout), Strict(s_pos1y, "pos1Y", layout), Strict(s_pos1z, "pos1Z", layout)};
        pos2 = {Strict(s_pos2x, "pos2X", layout), Strict(s_pos2y, "pos2Y", layout), Strict(s_pos2z, "pos2Z", layout)};
        speed = Strict(s_speed, "speed", layout);
        GO->transform->SetPosition(pos1);
    } else if (currScene == "4_ArenaScene") {
        FindPlayer();
        s_battle_arena = PersistentStore::GetString("arena_scene");
        const std::string layout = "XML_Store/XML_enemy/ArenaScene/" + s_battle_arena;
        ElementScan scan(layout);
        while (scan.Next()) {
            if (scan.IsEnd() || scan.Name() != "enemy" || scan.Attr("name") != sgoName) continue;
            s_pos1x = scan.Attr("posX").value_or("");
            s_pos1y = scan.Attr("posY").value_or("");
            s_pos1z = scan.Attr("posZ").value_or("");
            s_speed = scan.Attr("speed").value_or("");
        }
        pos1 = {Strict(s_pos1x, "posX", layout), Strict(s_pos1y, "posY", layout), Strict(s_pos1z, "posZ", layout)};
        speed = Strict(s_speed, "speed", layout);
        PersistentStore::SetFloat(sgoName, speed);
        GO->transform->SetPosition(pos1);
        GO->transform->SetEulerAngles({0, engine::Random::Range(0.0f, 360.0f), 0});
    } else if (currScene == "5_CorsairScene") {
        FindPlayer();
        enemy_prefab_id = PersistentStore::GetInt(sgoName + "ep");
        GO->transform->SetPosition(SetEnemyPosition(sgoName));
        ElementScan scan("XML_Store/XML_ship/health_ship");
        while (scan.Next())
            if (!scan.IsEnd() && scan.Name() == "ship" && scan.Attr("id") == std::to_string(enemy_prefab_id))
                speed = scan.Float("speed");
        PersistentStore::SetFloat(sgoName, speed);
        GO->transform->SetEulerAngles({0, engine::Random::Range(0.0f, 360.0f), 0});
    }
}

engine::Vector3 PatrolMove::SetEnemyPosition(const std::string& name) {
    ElementScan scan("XML_Store/XML_enemy/CorsairScene/enemy_position1");
    while (scan.Next())
        if (!scan.IsEnd() && scan.Name() == "enemy" && scan.Attr("name") == name)
            posEnemy = {scan.Float("posX"), scan.Float("posY"), scan.Float("posZ")};
    return posEnemy;
}

void PatrolMove::Update() {
    if (currScene != "3_BattleScene" || !GO) return;
    float t = (std::sin(speed * static_cast<float>(engine::Time::time)) + 1.0f) * 0.5f;
    GO->transform->SetPosition(pos1 + (pos2 - pos1) * t);
    AlignmentPosY();
}

void PatrolMove::AlignmentPosY() {
    float y = transform()->position().y;
    if (y > 0.01f || y < -0.01f) tTime = colTime = 5;
}
