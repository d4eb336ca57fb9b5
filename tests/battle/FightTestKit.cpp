/*
 * Makes a working copy of the battle test content, adds small layouts and two weapon records to
 * it, and hands out harnesses that run on the copy. The first call for a harness or for the
 * content path fills the folder, and later calls in the same program share it, so a test should
 * leave its files unchanged. On such a harness a test loads a scene, then pins the player, makes
 * up contact reports or counts spawned objects.
 */
#include "tests/battle/FightTestKit.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/HarnessFixture.h"
#include "tests/support/TempDir.h"

#include "tests/battle/BattleTestKit.h"

namespace fs = std::filesystem;

namespace fighttest {
namespace {

void Write(const fs::path& root, const std::string& rel, const std::string& text) { testsupport::WriteFile(root / rel, text); }

using testsupport::ReadFile;

// The enemy text goes in as ready XML. Every lane pays silver 100 and score 10 and lists no loot.
std::string Lane(const std::string& rotY, const std::string& enemy) {
    return "<?xml version=\"1.0\"?>\n<battle><rotation rotY=\"" + rotY + "\" />" + enemy +
           "<money silver=\"100\" /><score score=\"10\" /></battle>\n";
}

std::string Arena(const std::string& enemies) {
    return "<?xml version=\"1.0\"?>\n<battle>" + enemies + "<money silver=\"100\" /><score score=\"10\" /></battle>\n";
}

// Whole floats print without a decimal point, so x = -20 becomes posX="-20". All enemies made here
// share id 1 and are told apart by name.
std::string ArenaEnemy(const std::string& name, float x, float z, const char* prefab = "goEgyptHeavyBoat1") {
    std::ostringstream e;
    e << "<enemy id=\"1\" name=\"" << name << "\" prefab=\"" << prefab << "\" weap_id=\"1\" weap_board=\"4\" posX=\"" << x
      << "\" posY=\"0\" posZ=\"" << z << "\" speed=\"5\" />";
    return e.str();
}

void Fill(const fs::path& root) {
    // The copy comes first and needs a folder without these files: with no overwrite option,
    // fs::copy throws on a file that already exists. All later writes go to the copy, so the
    // source content stays as it is.
    fs::copy(battletest::ContentRoot(), root, fs::copy_options::recursive);
    const std::string lanes = "XML_Store/XML_enemy/BattleScene/";
    Write(root, lanes + "test_patrol.xml",
          Lane("0", "<enemy id=\"1\" name=\"goSwing\" prefab=\"goEgyptBoat1\" weap_id=\"0\" weap_board=\"4\" pos1X=\"0\" "
                    "pos1Y=\"0\" pos1Z=\"60\" pos2X=\"100\" pos2Y=\"0\" pos2Z=\"60\" speed=\"1\" />"));
    // Equal end points and speed 0 keep this ship in place at x -11, z 60.
    const std::string still = "<enemy id=\"1\" name=\"goStill\" prefab=\"goEgyptHeavyBoat1\" weap_id=\"1\" weap_board=\"4\" "
                              "pos1X=\"-11\" pos1Y=\"0\" pos1Z=\"60\" pos2X=\"-11\" pos2Y=\"0\" pos2Z=\"60\" speed=\"0\" />";
    Write(root, lanes + "test_dir0.xml", Lane("0", still));
    Write(root, lanes + "test_dir180.xml", Lane("180", still));
    Write(root, "XML_Store/XML_enemy/ArenaScene/test_duel.xml", Arena(ArenaEnemy("goDuel", 10, 230)));
    Write(root, "XML_Store/XML_enemy/ArenaScene/test_pair.xml", Arena(ArenaEnemy("goA", -20, 150) + ArenaEnemy("goB", 20, 150)));
    Write(root, "XML_Store/XML_enemy/ArenaScene/test_arcs.xml",
          Arena(ArenaEnemy("goA", -20, 150, "goEgyptShallop1") + ArenaEnemy("goB", 20, 150, "goEgyptShallop1")));
    const fs::path table = root / "XML_Store/XML_weapon/weapon.xml";
    std::string weapons = ReadFile(table);
    // Swaps the last closing tag, 10 characters long, for the two new records followed by the same
    // tag, so they land inside the list. If the tag were absent, rfind would return npos and
    // replace would throw.
    weapons.replace(weapons.rfind("</bullets>"), 10,
                    "  <bullet id=\"8\" name=\"Quarter\" path=\"BattleScene/Prefab_bullet/BallistaBolt\" sphere=\"SphereQuarter\" "
                    "explosion=\"BattleScene/Prefab_effects/Explosion1\" water_splash=\"BattleScene/Prefab_effects/WaterSplash1\" "
                    "exp_time=\"1\" exp_radius=\"2\" exp_power=\"80\" damage=\"25\" ico=\"\" />\n"
                    "  <bullet id=\"9\" name=\"Broken\" path=\"BattleScene/Prefab_bullet/BallistaBolt\" sphere=\"SphereBroken\" "
                    "explosion=\"BattleScene/Prefab_effects/Explosion1\" water_splash=\"BattleScene/Prefab_effects/WaterSplash1\" "
                    "exp_time=\"1\" exp_radius=\"2\" exp_power=\"80\" damage=\"lots\" ico=\"\" />\n</bullets>");
    // The temporary stream closes at the end of the statement, so the whole table is on disk
    // before a harness reads it.
    std::ofstream(table) << weapons;
}

}  // namespace

const std::string& ContentRoot() {
    // Built on the first call and kept until the program ends, which also keeps the returned
    // reference valid.
    static const testsupport::ProgramFolder root("galleys-fight", Fill);
    return root.str();
}

std::unique_ptr<engine::testing::GameHarness> Harness() {
    return std::make_unique<engine::testing::GameHarness>(testsupport::Options::Root(ContentRoot()));
}

void Enter(engine::testing::GameHarness& h, const std::string& scene) {
    h.LoadScene(scene);
    h.Step(3);
}

// Needs a scene that holds "goPlayer" with a PlayerMove. That component is switched off before the
// ship is placed, so it can't steer it away, and the speed is cleared because a moving body would
// drift on from the new spot.
void Anchor(engine::testing::GameHarness& h, const engine::Vector3& at) {
    engine::GameObject* player = h.Find("goPlayer");
    player->GetComponentByTypeName("PlayerMove")->enabled = false;
    player->transform->SetPosition(at);
    player->transform->SetEulerAngles({0, 0, 0});
    if (auto* body = player->GetComponent<engine::Rigidbody>()) body->SetVelocity({0, 0, 0});
}

// The collider and rigidbody are null when the object has none; fields not set here keep their
// defaults.
engine::Collision Touch(engine::GameObject* from) {
    engine::Collision c;
    c.gameObject = from;
    c.transform = from->transform;
    c.collider = from->GetComponent<engine::Collider>();
    c.rigidbody = from->GetComponent<engine::Rigidbody>();
    return c;
}

int Count(const std::string& tmpl) {
    int n = 0;
    // The name must match in full: "Bolt" counts "Bolt(Clone)" but not "Bolt" or "BigBolt(Clone)".
    for (engine::GameObject* g : engine::SceneManager::GetActiveScene().AllObjectsInHierarchyOrder())
        if (g->name == tmpl + "(Clone)") ++n;
    return n;
}

}  // namespace fighttest
