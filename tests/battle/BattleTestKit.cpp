/*
 * Builds a temporary content folder for battle tests and provides the calls that open a battle on
 * it. Fill copies the game's battle folders, then adds small XML layouts and one ship record, with
 * Lane and Enemy producing the layout text. ContentRoot keeps the folder in a static, and Harness
 * points at it unless the whole game's content is asked for.
 */
#include "tests/battle/BattleTestKit.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/HarnessFixture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;
using engine::PersistentStore;

namespace battletest {
namespace {

void Write(const fs::path& root, const std::string& rel, const std::string& text) { testsupport::WriteFile(root / rel, text); }

using testsupport::ReadFile;

std::string Lane(const std::string& rotation, const std::string& enemies) {
    return "<?xml version=\"1.0\"?>\n<battle>" + rotation + enemies +
           "<money silver=\"100\" /><score score=\"10\" /></battle>\n";
}

// Both position pairs get the same point and the speed is 0, so the record gives the ship no
// stretch to cover. The id is fixed at 1, so enemies of one layout are told apart by name.
std::string Enemy(const std::string& name, const std::string& prefab, float x, float z) {
    std::ostringstream e;
    e << "<enemy id=\"1\" name=\"" << name << "\" prefab=\"" << prefab << "\" weap_id=\"1\" weap_board=\"3\" pos1X=\"" << x
      << "\" pos1Y=\"0\" pos1Z=\"" << z << "\" pos2X=\"" << x << "\" pos2Y=\"0\" pos2Z=\"" << z << "\" speed=\"0\" />";
    return e.str();
}

void Fill(const fs::path& root) {
    const fs::path game = engine::testing::GameHarness::GameContentRoot();
    for (const char* dir : {"Scenes", "BattleScene/Prefab_ship", "BattleScene/Prefab_bullet", "BattleScene/Prefab_effects",
                            "BattleScene/Skybox", "BattleScene/UI", "BattleScene/Sprites", "Canvas/MinimapRadar", "Ocean", "sound/Effects",
                            "XML_Store"}) {
        fs::create_directories(root / dir);
        fs::copy(game / dir, root / dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // Without an overwrite option this throws if the target exists, so Fill needs a fresh root.
    // The BattleScene folder itself already exists from the loop.
    fs::copy_file(game / "BattleScene/CanvasUISceneBattle.prefab.json", root / "BattleScene/CanvasUISceneBattle.prefab.json");
    const std::string lanes = "XML_Store/XML_enemy/BattleScene/";
    Write(root, lanes + "test_lane.xml",
          Lane("<rotation rotY=\"0\" /><rotation rotY=\"90\" />",
               Enemy("goFirst", "goEgyptBoat1", -40, 60) + Enemy("goSecond", "goEgyptTriera1", 20, 60)));
    Write(root, lanes + "test_broadside.xml",
          Lane("<rotation rotY=\"0\" />",
               Enemy("goLeft", "goEgyptBoat1", -11, 40) + Enemy("goRight", "goEgyptBoat1", -11, -90)));
    Write(root, lanes + "test_right.xml", Lane("<rotation rotY=\"0\" />", Enemy("goRight", "goEgyptBoat1", -11, -90)));
    Write(root, lanes + "test_badrot.xml",
          Lane("<rotation rotY=\"east\" />", Enemy("goFirst", "goEgyptBoat1", -40, 60)));
    Write(root, lanes + "test_noprefab.xml",
          Lane("<rotation rotY=\"0\" />", Enemy("goFirst", "goEgyptBoat1", -40, 60) + Enemy("goGhost", "goNoSuchShip", 0, 60) +
                                              Enemy("goThird", "goEgyptBoat1", 40, 60)));
    Write(root, "XML_Store/XML_enemy/ArenaScene/test_arena.xml",
          "<?xml version=\"1.0\"?>\n<battle><enemy id=\"1\" name=\"goFar\" prefab=\"goEgyptHeavyBoat1\" weap_id=\"1\" "
          "weap_board=\"4\" posX=\"10\" posY=\"0\" posZ=\"280\" speed=\"5\" /></battle>\n");
    const fs::path table = root / "XML_Store/XML_ship/health_ship.xml";
    std::string ships = ReadFile(table);
    // 8 is the length of the closing ships tag: it gives way to the new record and a new closing
    // tag, which puts the record last. If the tag were absent, rfind would return npos and replace
    // would throw.
    ships.replace(ships.rfind("</ships>"), 8,
                  "  <ship id=\"1\" prefab=\"goEgyptLightBoat1\" type=\"LightBoat\" health=\"77\" speed=\"6.5\" weap_id=\"2\" "
                  "weap_board=\"11\" ballista=\"0\" catapult=\"0\" scorpio=\"1\" silver=\"500\" gold=\"0\" shipyard=\"true\" "
                  "path_ico=\"Canvas/Sprites/Ships/goEgyptLightBoat1\" />\n</ships>");
    // Opening the stream truncates the table, so its text has to be read first. The temporary
    // stream closes at the end of the statement, which flushes it.
    std::ofstream(table) << ships;
}

}  // namespace

const std::string& ContentRoot() {
    static const testsupport::ProgramFolder root("galleys-battle", Fill);
    return root.str();
}

void PlayedStore(const std::string& prefab) { testsupport::PlayedStore({.prefab = prefab, .gomap = "goHeliopolis"}); }

std::unique_ptr<engine::testing::GameHarness> Harness(bool gameContent) {
    return std::make_unique<engine::testing::GameHarness>(gameContent ? testsupport::Options()
                                                                       : testsupport::Options::Root(ContentRoot()));
}

void Enter(engine::testing::GameHarness& h, const std::string& scene) {
    h.LoadScene(scene);
    h.Step(3);
}

void EnterWithoutOutcome(engine::testing::GameHarness& h, const std::string& scene) {
    h.LoadScene(scene);
    // The watcher goes off between the load and the first step, before any frame has run. A scene
    // without the manager or the component is simply entered as usual.
    if (engine::GameObject* manager = h.Find("SystemManager"))
        if (engine::Component* outcome = manager->GetComponentByTypeName("WinLoose")) outcome->enabled = false;
    h.Step(3);
}

// Searching from position 0 can match only at the start of a name, so "BallistaBolt" counts
// "BallistaBolt(Clone)" but not a name that merely contains it.
int CountObjects(const std::string& namePrefix) {
    int n = 0;
    for (engine::GameObject* g : engine::SceneManager::GetActiveScene().AllObjectsInHierarchyOrder())
        if (g->name.rfind(namePrefix, 0) == 0) ++n;
    return n;
}

}  // namespace battletest
