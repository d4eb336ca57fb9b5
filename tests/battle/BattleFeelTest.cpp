// What the player sees and hears of a fight: hulls riding the swell, the
// camera keeping the enemy in the picture, markers for enemies out of view,
// hits that flash, count and sound, shots that flash and sound as they leave,
// and the last seconds of a battle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/EffectSound.h"
#include "battle/BattleEnding.h"
#include "battle/CameraShake.h"
#include "battle/BattleCamera.h"
#include "battle/EdgeMarkers.h"
#include "battle/HealthBar1.h"
#include "battle/RideSea.h"
#include "battle/ShipFeedback.h"
#include "engine/audio/AudioSystem.h"
#include "engine/gui/GuiService.h"
#include "engine/render/ModelRenderer.h"
#include "ocean/Ocean.h"
#include "tests/battle/BattleTestKit.h"
#include "tests/battle/FightTestKit.h"
#include "tests/support/HarnessFixture.h"

using engine::AudioSystem;
using engine::GameObject;
using engine::PersistentStore;
using engine::Vector2;
using engine::Vector3;
using engine::testing::GameHarness;

namespace {

// One frame, the sea's evaluation finished before the next, so every run sees the same water.
void Frames(GameHarness& h, int n) {
    for (int i = 0; i < n; ++i) {
        h.Step();
        engine::WorkerPool::WaitIdle();
    }
}

std::unique_ptr<GameHarness> Arena(const std::string& layout = "test_duel") {
    auto h = fighttest::Harness();
    battletest::PlayedStore("goEgyptBireme1");
    PersistentStore::SetString("arena_scene", layout);
    PersistentStore::SetFloat("audioVolume", 0.5f);
    fighttest::Enter(*h, "4_ArenaScene");
    return h;
}

// A battle screen object, found also while it is hidden.
GameObject* Control(GameHarness& h, const std::string& path) {
    const std::string canvas = "CanvasUISceneBattle/";
    engine::Transform* t = h.Find("CanvasUISceneBattle")->transform->Find(path.substr(canvas.size()));
    return t ? t->gameObject : nullptr;
}

int Heard(const std::string& sound) {
    int n = 0;
    for (const auto& s : AudioSystem::Playing())
        if (s.clip == sound) ++n;
    return n;
}

}  // namespace

TEST(BattleFeelTest, HullsRideTheSwellWhileTheShipItselfStaysLevel) {
    auto h = Arena();
    fighttest::Anchor(*h, {0, 0, 0});
    Frames(*h, 30);
    const auto* sea = PhillipsOcean::Ocean::Active();
    ASSERT_NE(sea, nullptr);
    GameObject* player = h->Find("goPlayer");
    engine::Transform* hull = h->Find("goPlayer/Hull")->transform;
    engine::Transform* weapons = h->Find("goPlayer/ShotButton1")->transform;
    engine::Transform* ballista = h->Find("goPlayer/ShotButton1/goShoot2/Model")->transform;
    const Vector3 onDeck = hull->InverseTransformPoint(ballista->position());
    const float half = player->GetComponent<engine::BoxCollider>()->size.z * 0.5f;

    Vector3 before = hull->position(), turnBefore = hull->eulerAngles();
    // Over a few seconds the bow rises when the water under it is higher than under the stern.
    double agree = 0, spread = 0;
    for (int i = 0; i < 240; ++i) {
        Frames(*h, 1);
        const float bowY = hull->TransformPoint({0, 0, half}).y, sternY = hull->TransformPoint({0, 0, -half}).y;
        const float seaBow = sea->SurfaceHeight(0, half), seaStern = sea->SurfaceHeight(0, -half);
        agree += (bowY - sternY) * (seaBow - seaStern);
        spread += std::abs(seaBow - seaStern);
        if (i == 29) {
            // 30 frames apart the drawn hull has moved with the water.
            EXPECT_GT(std::abs(hull->position().y - before.y), 0.005f);
            Vector3 turn = hull->eulerAngles();
            EXPECT_GT(std::abs(engine::Mathf::DeltaAngle(turn.x, turnBefore.x)) +
                          std::abs(engine::Mathf::DeltaAngle(turn.z, turnBefore.z)),
                      0.05f);
        }
    }
    EXPECT_GT(spread, 1.0);  // the sea under the ship is not flat
    EXPECT_GT(agree, 0.0);
    // The weapon models ride on the hull; their mounts and fire points, and the root that
    // physics and steering read, stay level, so the fight does not depend on the sea.
    const Vector3 stillOnDeck = hull->InverseTransformPoint(ballista->position());
    EXPECT_NEAR(engine::Vec3::Distance(stillOnDeck, onDeck), 0.0f, 1e-3f);
    EXPECT_EQ(weapons->localRotation, engine::Quat::Identity());
    EXPECT_EQ(weapons->localPosition, Vector3(0, 0, 0));
    EXPECT_FLOAT_EQ(player->transform->position().y, 0.0f);
    EXPECT_NEAR(player->transform->eulerAngles().x, 0.0f, 1e-3f);
    // The waterline stays on the hull: its middle is at the sea's height, within the easing's lag.
    EXPECT_NEAR(hull->position().y, sea->SurfaceHeight(0, 0), 1.0f);
}

TEST(BattleFeelTest, AHitFlashesTheHullFloatsItsDamageAndSoundsAndOnThePlayerShakesAndFlashesTheHealth) {
    auto h = Arena();
    HealthBar1* enemy = h->Find("goDuel")->GetComponent<HealthBar1>();
    auto* feedback = h->Find("goDuel")->GetComponent<ShipFeedback>();
    auto* hull = h->Find("goDuel/Hull")->GetComponent<engine::ModelRenderer>();
    ASSERT_TRUE(enemy && feedback && hull);
    EXPECT_EQ(hull->color, engine::Color::White());

    enemy->health -= 25;
    h->Step();
    ASSERT_EQ(feedback->numbers().size(), 1u);
    EXPECT_EQ(feedback->numbers()[0].value, 25);
    EXPECT_GT(hull->color.r, 1.0f);
    EXPECT_EQ(Heard("HitWood"), 1);
    EXPECT_EQ(CameraShake::Active()->left(), 0.0f);  // an enemy's hit does not shake the view
    // A second blow right after adds to the same number.
    enemy->health -= 5;
    h->Step();
    ASSERT_EQ(feedback->numbers().size(), 1u);
    EXPECT_EQ(feedback->numbers()[0].value, 30);
    h->StepSeconds(1.5f);
    EXPECT_TRUE(feedback->numbers().empty());
    EXPECT_EQ(hull->color, engine::Color::White());

    // The player struck: the view shakes and the health in the top bar flashes, then is itself again.
    HealthBar1* player = h->Find("goPlayer")->GetComponent<HealthBar1>();
    auto* healthText = h->Find(ShipFeedback::kHealthText)->GetComponent<engine::Text>();
    const engine::Color own = healthText->color;
    player->health -= 10;
    h->Step(3);
    EXPECT_GT(CameraShake::Active()->left(), 0.0f);
    EXPECT_NE(healthText->color, own);
    h->StepSeconds(1.0f);
    EXPECT_EQ(CameraShake::Active()->left(), 0.0f);
    EXPECT_EQ(healthText->color, own);

    // Out of health: the sinking sounds once.
    enemy->health = 0;
    h->Step();
    EXPECT_EQ(Heard("ShipSinking"), 1);
    h->Step(5);
    EXPECT_EQ(Heard("ShipSinking"), 1);
    // The player's sinking leaves 0 in the top bar, not the health before the last blow.
    player->health = -15;
    PersistentStore::SetInt("player_ship_health", -15);  // as the killing blow stores it
    h->Step(2);
    EXPECT_EQ(h->Text(ShipFeedback::kHealthText), "0");
}

TEST(BattleFeelTest, AShotFlashesAndSoundsAsItLeavesAndTrailsWhileItFlies) {
    auto h = Arena();
    const int before = AudioSystem::OneShotCount();
    // Two bolts of one salvo: one flash each, one report.
    GameObject* shots[2];
    for (int i = 0; i < 2; ++i) {
        shots[i] = engine::Instantiate("BattleScene/Prefab_bullet/BallistaBolt", {float(i) * 3, 2, 0}, engine::Quat::Identity());
        shots[i]->transform->Find("SphereBallista")->gameObject->GetComponent<engine::Rigidbody>()->SetVelocity({0, 0, 90});
    }
    h->Step();
    int flashes = 0;
    for (GameObject* g : engine::SceneManager::GetActiveScene().roots()) flashes += g->name == "MuzzleFlash1(Clone)";
    EXPECT_EQ(flashes, 2);
    EXPECT_EQ(Heard("BallistaShot"), 1);
    EXPECT_EQ(AudioSystem::OneShotCount(), before + 1);
    h->Step(10);
    auto* trail = h->Find("BallistaBolt(Clone)/SphereBallista/Trail")->GetComponent<engine::ParticleBurst>();
    EXPECT_GT(trail->particleCount(), 10);
}

TEST(BattleFeelTest, EffectSoundsFollowTheStoredVolumeAndMuteAndEveryButtonClicks) {
    auto h = Arena();
    PersistentStore::SetFloat("audioVolume", 0.3f);
    ASSERT_TRUE(h->Click(battletest::kBtnCinema));
    ASSERT_EQ(Heard("Click"), 1);
    for (const auto& s : AudioSystem::Playing()) {
        if (s.clip == "Click") {
            EXPECT_FLOAT_EQ(s.volume, 0.3f);
        }
    }
    h->Step(30);
    PersistentStore::SetString("audioMute", "true");
    ASSERT_TRUE(h->Click(battletest::kBtnCinema));
    EXPECT_TRUE(EffectSound::Play("HitWood"));
    EXPECT_EQ(Heard("Click"), 0);
    EXPECT_EQ(Heard("HitWood"), 0);
    // A name without a sound in the tables plays nothing.
    EXPECT_FALSE(EffectSound::Play("NoSuchEffect"));
}

TEST(BattleFeelTest, TheCameraKeepsTheNearestEnemyInThePictureAndMarksThoseOutOfView) {
    auto h = Arena("test_pair");
    fighttest::Anchor(*h, {0, 0, 0});
    // One enemy abeam to starboard, one far astern.
    GameObject* a = h->Find("goA");
    GameObject* b = h->Find("goB");
    for (GameObject* g : {a, b}) g->GetComponentByTypeName("PatrolMove")->enabled = false;
    a->transform->SetPosition({70, 0, 0});
    b->transform->SetPosition({0, 0, -600});
    h->StepSeconds(4.0f);
    engine::Camera* cam = BattleCamera::ViewCamera();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(BattleCamera::Active()->framed(), a);
    auto inView = [&](GameObject* g) {
        Vector3 s = cam->WorldToScreenPoint(g->transform->position());
        return s.z > 0 && s.x > 0 && s.x < engine::Screen::width && s.y > 0 && s.y < engine::Screen::height;
    };
    EXPECT_TRUE(inView(h->Find("goPlayer")));
    EXPECT_TRUE(inView(a));
    EXPECT_FALSE(inView(b));

    // The GUI pass drew a marker for the enemy out of view and none for the one in it.
    int forB = 0, forA = 0;
    for (const auto& item : engine::Runtime::CurrentService<engine::GuiService>()->LastFrame()) {
        forB += item.text == "edge marker goB";
        forA += item.text == "edge marker goA";
    }
    EXPECT_EQ(forB, 1);
    EXPECT_EQ(forA, 0);
}

TEST(BattleFeelTest, EdgeMarkersSitOnAFrameClearOfTheControlsAndPointAtTheEnemy) {
    const float w = 1280, h = 720;
    struct Case {
        Vector3 screen;  // origin bottom left
        bool shown;
        Vector2 dir;     // GUI coordinates, y down
    } cases[] = {
        {{640, 360, 50}, false, {0, 0}},   // in view
        {{-300, 360, 50}, true, {-1, 0}},  // off to the left
        {{2000, 360, 50}, true, {1, 0}},   // off to the right
        {{640, -500, 50}, true, {0, 1}},   // below
        {{-300, 360, -50}, true, {0.89f, 0.45f}},  // behind the camera, mirrored: low, pointing down and aside
        {{640, 360, -50}, true, {0, 1}},             // right behind: straight down
    };
    for (const Case& c : cases) {
        Vector2 tip, dir;
        ASSERT_EQ(EdgeMarkers::Place(c.screen, w, h, tip, dir), c.shown);
        if (!c.shown) continue;
        EXPECT_NEAR(dir.x, c.dir.x, 0.05f);
        EXPECT_NEAR(dir.y, c.dir.y, 0.05f);
        // Inside the screen, clear of the side columns, the top bar and the steering row.
        EXPECT_GE(tip.x, std::max(h * 0.2f, w * 0.13f) - 1);
        EXPECT_LE(tip.x, w - std::max(h * 0.2f, w * 0.13f) + 1);
        EXPECT_GE(tip.y, h * 0.18f);
        EXPECT_LE(tip.y, h * 0.77f);
    }
}

TEST(BattleFeelTest, UnderTheResultPanelTheBattleStandsStillWithItsControlsHidden) {
    auto h = battletest::Harness(true);
    battletest::PlayedStore();
    testsupport::TutorialDone();
    PersistentStore::SetString("nameTargetGO", "goMission0Target1");
    PersistentStore::SetString("arena_scene", "arena_scene1v1");
    PersistentStore::SetInt("adtimes", 2);  // no video offer
    battletest::Enter(*h, "4_ArenaScene");
    GameObject* player = h->Find("goPlayer");
    h->Find("goEnemy1")->GetComponent<HealthBar1>()->health = 0;
    h->Step();
    // The last seconds: the ship still sails, the controls are there, no panel yet.
    const Vector3 p0 = player->transform->position();
    h->StepSeconds(1.0f);
    EXPECT_GT(engine::Vec3::Distance(player->transform->position(), p0), 1.0f);
    EXPECT_TRUE(h->Find(battletest::kBtnLeft)->activeInHierarchy());
    EXPECT_FALSE(testsupport::CanvasOn(*h, "CanvasMissionResult"));
    h->StepSeconds(BattleEnding::kDelay - 0.9f);
    ASSERT_TRUE(testsupport::CanvasOn(*h, "CanvasMissionResult"));
    for (const char* control : {battletest::kBtnLeft, battletest::kBtnRight, battletest::kBtnShoot, battletest::kBtnCinema})
        EXPECT_FALSE(Control(*h, control)->activeInHierarchy()) << control;
    EXPECT_TRUE(Control(*h, battletest::kBtnStop)->activeInHierarchy());
    const Vector3 p1 = player->transform->position();
    h->Step(60);
    EXPECT_EQ(player->transform->position(), p1);
    EXPECT_EQ(engine::Time::timeScale, 0.0f);
    // The pause panel's continue does not set it going again; leaving does.
    ASSERT_TRUE(h->Click(battletest::kBtnStop));
    ASSERT_TRUE(h->Click("CanvasUISceneBattle/CanvasPause/pPause/btnContinue"));
    h->Step(30);
    EXPECT_EQ(player->transform->position(), p1);
    ASSERT_TRUE(h->Click(battletest::kBtnStop));
    ASSERT_TRUE(h->Click("CanvasUISceneBattle/CanvasPause/pPause/btnExit"));
    h->Step();
    EXPECT_EQ(h->SceneName(), "2_SceneCity");
    EXPECT_EQ(engine::Time::timeScale, 1.0f);
}

TEST(BattleFeelTest, LaneShipsShowOnTheRadar) {
    auto h = battletest::Harness();
    battletest::PlayedStore();
    PersistentStore::SetString("battle_scene", "test_lane");
    battletest::Enter(*h, "3_BattleScene");
    EXPECT_NE(h->Find("goPlayer/minimap_player"), nullptr);
    int marks = 0;
    for (GameObject* g : engine::GameObject::FindGameObjectsWithTag("Enemy")) marks += g->transform->Find("minimap_enemy") != nullptr;
    EXPECT_EQ(marks, 2);
}

TEST(BattleFeelTest, TheBowViewLooksAheadOverTheSeaWhereverTheWeaponHasTurned) {
    auto h = Arena();
    fighttest::Anchor(*h, {0, 0, 0});
    // The enemy abeam: the bow weapon swings towards it.
    GameObject* enemy = h->Find("goDuel");
    enemy->GetComponentByTypeName("PatrolMove")->enabled = false;
    enemy->transform->SetPosition({60, 0, 0});
    ASSERT_TRUE(h->Click(battletest::kBtnCinema));
    h->StepSeconds(2.0f);
    engine::Transform* weapon = h->Find("goPlayer/ShotButton1/goShoot1")->transform;
    engine::Transform* view = h->Find("goPlayer/ShotButton1/goShoot1/CinemaCamera")->transform;
    ASSERT_TRUE(view->gameObject->GetComponent<engine::Camera>()->enabled);
    EXPECT_GT(weapon->forward().x, 0.5f);  // turned to starboard
    // The view looks along the heading, a little down: sea ahead, not the ship's own sail.
    const Vector3 f = view->forward();
    EXPECT_GT(f.z, 0.95f);
    EXPECT_LT(f.y, 0.0f);
    EXPECT_GT(f.y, -0.25f);
    // It stands just past the stem, on the middle line, above the deck.
    const float half = h->Find("goPlayer")->GetComponent<engine::BoxCollider>()->size.z * 0.5f;
    EXPECT_GT(view->position().z, half);
    EXPECT_LT(view->position().z, half + 1.5f);
    EXPECT_NEAR(view->position().x, 0.0f, 0.5f);
    // Over the deck of the riding hull, whatever the swell does to it.
    const Vector3 stem = h->Find("goPlayer/Hull")->transform->TransformPoint({0, 0, half});
    EXPECT_GT(view->position().y - stem.y, 2.5f);
}

TEST(BattleFeelTest, TheSwellIsDrawnWhereverTheShipsSail) {
    auto h = Arena();
    fighttest::Anchor(*h, {300, 0, -250});
    Frames(*h, 90);
    const auto* sea = PhillipsOcean::Ocean::Active();
    ASSERT_NE(sea, nullptr);
    // The tiles moved by whole tiles to stand around the ship, well clear of their calm border.
    const engine::Vector4 area = sea->material()->GetVector("_SeaArea");
    EXPECT_LT(area.x, 300 - 64.0f);
    EXPECT_GT(area.z, 300 + 64.0f);
    EXPECT_LT(area.y, -250 - 64.0f);
    EXPECT_GT(area.w, -250 + 64.0f);
    for (GameObject* tile : sea->oceanGrid())
        EXPECT_NEAR(std::fmod(std::abs(tile->transform->position().x), 64.0f), 0.0f, 1e-3f) << tile->name;
    // The field repeats tile by tile, so the height the ship rides is the one drawn there.
    EXPECT_NEAR(sea->SurfaceHeight(300, -250), sea->SurfaceHeight(300 + 64, -250), 1e-3f);
    EXPECT_NE(sea->SurfaceHeight(300, -250), sea->SurfaceHeight(310, -250));
}
