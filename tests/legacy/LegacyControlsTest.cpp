/*
 * Checks the ship steering schemes and the weapon inventory from input to outcome. Taps set a
 * heading or a target, the following steps turn it into velocity or movement, and the tests read
 * velocities, positions, public fields and the persistent store back. They build a ship or an
 * inventory in a fresh harness or load a whole scene, find GUI items by their text and tap the
 * centre of their rects. The lookup goes through the current runtime and the last drawn frame, so
 * a harness must exist and a frame must have shown the item first.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/gui/GuiService.h"
#include "engine/testing/GameHarness.h"
#include "legacy/HeadingSectors.h"
#include "legacy/InventoryWeapon.h"
#include "legacy/MovePlayer.h"
#include "legacy/MovePlayer0.h"
#include "legacy/MovePlayer1.h"
#include "legacy/MovePlayerv05092018.h"
#include "tests/support/HarnessFixture.h"

using engine::GuiService;
using engine::Rect;
using engine::Vector3;
using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

// The default tolerance suits values taken straight from a table or a field; calls that read a
// velocity back from a moving body pass a wider one. EXPECT is used so that a mismatch on one axis
// doesn't hide the others.
void ExpectVector(const Vector3& got, const Vector3& want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// A ship afloat at the origin: a body without gravity and a box.
template <class Scheme>
Scheme* MakeShip(GameHarness& h) {
    engine::GameObject* ship = engine::CreateGameObject("goPlayer");
    ship->tag = "Player";
    ship->AddComponent<engine::Rigidbody>()->useGravity = false;
    ship->AddComponent<engine::BoxCollider>()->size = {1, 1, 2};
    // The scheme is added last, so the body and the collider are already there when it starts.
    auto* s = ship->AddComponent<Scheme>();
    h.Step();  // Start
    return s;
}

// Returns the first item whose text matches exactly, or null. The result points into the list of
// the last frame, so use it before stepping on.
const GuiService::Item* FindItem(const std::string& text) {
    for (const auto& item : engine::Runtime::CurrentService<GuiService>()->LastFrame())
        if (item.text == text) return &item;
    return nullptr;
}

void TapItem(GameHarness& h, const std::string& text) {
    const GuiService::Item* item = FindItem(text);
    // ASSERT leaves only this helper: with the item missing the test is marked as failed, but the
    // caller goes on without a tap.
    ASSERT_NE(item, nullptr) << text;
    engine::Vector2 c = item->rect.center();
    h.Tap(c.x, c.y);
}

// Makes a contact record by hand, so that a test can call the collision callbacks at a chosen
// moment without sailing anywhere. Each call creates a new object tagged Terrain that has no
// collider, and only gameObject and transform are filled in.
engine::Collision LandContact() {
    static engine::GameObject* land = nullptr;
    land = engine::CreateGameObject("Shore");
    land->tag = "Terrain";
    engine::Collision c;
    c.gameObject = land;
    c.transform = land->transform;
    return c;
}

}  // namespace

TEST(LegacyControls, HeadingSectorsAtTheirBorders) {
    // A sector includes its lower border: 9.99 still sails straight ahead, 10 already gives (0.34,
    // 1.66). The values are for speed 2, and the two sizes add up to 2, except from 340 up to 355,
    // where 0.34 goes with 1.7. The length of the velocity therefore varies with the heading: at
    // 40 degrees (1, 1) is only about 1.41 long.
    struct Case {
        float heading, x, z;
    } cases[] = {
        {0, 0, 2},          {9.99f, 0, 2},       {10, 0.34f, 1.66f},   {24.99f, 0.34f, 1.66f}, {25, 0.7f, 1.3f},
        {40, 1, 1},         {55, 1.3f, 0.7f},    {70, 1.66f, 0.34f},   {85, 2, 0},             {99.99f, 2, 0},
        {100, 1.66f, -0.34f}, {115, 1.3f, -0.7f}, {130, 1, -1},        {145, 0.7f, -1.3f},     {160, 0.34f, -1.66f},
        {175, 0, -2},       {189.99f, 0, -2},    {190, -0.34f, -1.66f}, {205, -0.7f, -1.3f},   {220, -1, -1},
        {235, -1.3f, -0.7f}, {250, -1.66f, -0.34f}, {265, -2, 0},      {280, -1.66f, 0.34f},   {295, -1.3f, 0.7f},
        {310, -1, 1},       {325, -0.7f, 1.3f},  {340, -0.34f, 1.7f},  {350, -0.34f, 1.7f},    {354.99f, -0.34f, 1.7f},
        {355, 0, 2},        {357, 0, 2},         {360, 0, 2},          {-15, -0.34f, 1.7f},    {370, 0.34f, 1.66f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("heading " + std::to_string(c.heading));
        // Headings outside the circle have to wrap: -15 counts as 345 and 370 as 10.
        ExpectVector(HeadingSectors::Velocity(c.heading, 2), {c.x, 0, c.z});
    }
}

TEST(LegacyControls, EachButtonSchemePlacesItsButtons) {
    // In the MovePlayer rows the button size follows the screen: 200 of 1280 pixels wide, 125 of
    // 800. In the other rows it stays 280 by 200 and only the position moves: the top is 250 above
    // the bottom edge (600 - 350, 1080 - 830), and Stop starts 300 left of the right edge (800 -
    // 500, 2560 - 2260).
    struct Case {
        const char* scheme;
        int width, height;
        Rect left, right, stop;
    } cases[] = {
        {"MovePlayer", 1280, 720, {20, 567, 200, 133}, {240, 567, 200, 133}, {1030, 567, 200, 133}},
        {"MovePlayer", 800, 600, {20, 469, 125, 111}, {165, 469, 125, 111}, {625, 469, 125, 111}},
        {"MovePlayer1", 800, 600, {20, 350, 280, 200}, {350, 350, 280, 200}, {500, 350, 280, 200}},
        {"MovePlayerv05092018", 2560, 1080, {20, 830, 280, 200}, {350, 830, 280, 200}, {2260, 830, 280, 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scheme) + " " + std::to_string(c.width));
        GameHarness h(testsupport::Options().Size(c.width, c.height));
        std::string scheme = c.scheme;
        if (scheme == "MovePlayer") MakeShip<MovePlayer>(h);
        else if (scheme == "MovePlayer1") MakeShip<MovePlayer1>(h);
        else MakeShip<MovePlayerv05092018>(h);
        h.Step();
        ASSERT_NE(FindItem("Go Left"), nullptr);
        // Compared without a tolerance, so the layout has to give exactly these whole pixels.
        EXPECT_EQ(FindItem("Go Left")->rect, c.left);
        EXPECT_EQ(FindItem("Go Right")->rect, c.right);
        EXPECT_EQ(FindItem("Stop")->rect, c.stop);
    }
}

TEST(LegacyControls, TurnButtonsSteerAlongTheSectorAndStopHalts) {
    GameHarness h;
    auto* ship = MakeShip<MovePlayer1>(h);
    auto* body = ship->GetComponent<engine::Rigidbody>();
    h.Step();
    TapItem(h, "Go Right");
    h.Step(3);
    // One tap turns by 15 degrees, into the sector from 10 to 25, which at speed 2 gives (0.34,
    // 1.66).
    EXPECT_NEAR(ship->Heading(), 15, 1e-3f);
    EXPECT_TRUE(ship->moved);
    EXPECT_FLOAT_EQ(ship->speed, 2);
    ExpectVector(body->velocity(), {0.34f, 0, 1.66f}, 1e-3f);
    ExpectVector(ship->dirPlayer, {0.34f, 0, 1.66f});

    TapItem(h, "Go Left");
    TapItem(h, "Go Left");
    h.Step(3);
    // Two left turns from 15 go through zero: 15 - 30 = -15, held as 345. That sector's velocity
    // is (-0.34, 1.7).
    EXPECT_NEAR(ship->Heading(), 345, 1e-3f);
    ExpectVector(body->velocity(), {-0.34f, 0, 1.7f}, 1e-3f);
    const Vector3 before = ship->transform()->position();
    h.StepSeconds(1);
    Vector3 after = ship->transform()->position();
    EXPECT_NEAR(after.x - before.x, -0.34f, 0.02f);
    EXPECT_NEAR(after.z - before.z, 1.7f, 0.05f);
    EXPECT_EQ(after.y, 0.0f);  // levelled at sea height

    TapItem(h, "Stop");
    h.Step(2);
    EXPECT_FALSE(ship->moved);
    EXPECT_EQ(ship->speed, 0);
    ExpectVector(body->velocity(), {0, 0, 0});
    // Stopping also locks the turn about y. The flag is masked out, as other axes may be frozen at
    // the same time.
    EXPECT_TRUE(body->constraints & engine::RigidbodyConstraints::FreezeRotationY);

    // The 2018 variant sails at speed 1 from its physics step.
    GameHarness h2;
    auto* v2018 = MakeShip<MovePlayerv05092018>(h2);
    EXPECT_FLOAT_EQ(v2018->speed, 3);
    h2.Step();
    TapItem(h2, "Go Right");
    h2.Step(3);
    EXPECT_FLOAT_EQ(v2018->speed, 1);
    // Half the values for speed 2 at the same 15 degrees: 0.34 / 2 = 0.17 and 1.66 / 2 = 0.83.
    ExpectVector(v2018->GetComponent<engine::Rigidbody>()->velocity(), {0.17f, 0, 0.83f}, 1e-3f);
}

TEST(LegacyControls, LandStopsTheShipUntilThreeSecondsAfterLeavingIt) {
    GameHarness h;
    auto* ship = MakeShip<MovePlayer>(h);
    auto* body = ship->GetComponent<engine::Rigidbody>();
    engine::Collision land = LandContact();

    // Called directly, so the contact lasts until the matching OnCollisionExit, wherever the ship
    // is.
    ship->OnCollisionEnter(land);
    EXPECT_TRUE(ship->collided);
    EXPECT_FALSE(ship->moved);
    EXPECT_TRUE(body->constraints & engine::RigidbodyConstraints::FreezeRotationY);
    h.StepSeconds(1);
    EXPECT_NEAR(ship->tTime1, 3, 0.05f) << "the wait starts when the ship has left the land";

    ship->OnCollisionExit(land);
    EXPECT_FALSE(ship->collided);
    // The heading changes and moved is set during the wait, while the velocity stays zero until
    // the wait is over.
    TapItem(h, "Go Left");  // turns at once, sails later
    EXPECT_NEAR(ship->Heading(), 345, 1e-3f);
    EXPECT_TRUE(ship->moved);
    // 2.5 seconds fall short of the wait of three; the 0.6 added below take it past the end.
    h.StepSeconds(2.5f);
    ExpectVector(body->velocity(), {0, 0, 0});
    h.StepSeconds(0.6f);
    ExpectVector(body->velocity(), {-0.34f, 0, 1.7f}, 1e-3f);

    // A real shore in the way: the ship runs onto it and stops there.
    GameHarness h2;
    auto* sailor = MakeShip<MovePlayer1>(h2);
    engine::GameObject* shore = engine::CreateGameObject("Shore");
    shore->tag = "Terrain";
    // The box is 1 deep, so its near face is at z 3.5. The ship's box reaches 1 ahead of its
    // centre, so they meet when the ship is at z 2.5.
    shore->transform->localPosition = {0, 0, 4};
    shore->AddComponent<engine::BoxCollider>()->size = {10, 4, 1};
    h2.Step();
    // Two opposite turns bring the heading back to 0 but leave the ship sailing.
    TapItem(h2, "Go Right");
    TapItem(h2, "Go Left");  // heading 0: straight at the shore
    h2.StepSeconds(2.5f);
    // It touched the shore (bow at 2.5), bounced off and waits out its cool-down.
    EXPECT_FALSE(sailor->moved);
    // At speed 2 the 2.5 units take 1.25 seconds, so at most about 1.25 of the three seconds' wait
    // can have run off by now.
    EXPECT_GT(sailor->tTime1, 1.0f);
    EXPECT_LT(sailor->transform()->position().z, 2.55f);
    EXPECT_GT(sailor->transform()->position().z, 2.0f);
}

TEST(LegacyControls, TapToMoveSailsToTheTouchedPointAndStopsThere) {
    GameHarness h;
    engine::GameObject* cam = engine::CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform->localPosition = {0, 20, 0};
    // Turned by 90 degrees about x the camera looks straight down, so right on the screen is +x in
    // the world and up on the screen is +z.
    cam->transform->SetEulerAngles({90, 0, 0});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 10;  // 36 pixels a unit at 720 pixels high

    // Built without MakeShip: this ship starts at height 1 and is given no Rigidbody here, and the
    // checks read its transform.
    engine::GameObject* go = engine::CreateGameObject("goPlayer");
    go->tag = "Player";
    go->transform->localPosition = {0, 1, 0};
    go->AddComponent<engine::BoxCollider>()->size = {1, 1, 2};
    auto* ship = go->AddComponent<MovePlayer0>();
    h.Step(2);

    // A tap in the ignored strip at the top left does nothing.
    h.Tap(100, 40);
    // Thirty frames, so that a course set by mistake would show as movement as well.
    h.Step(30);
    EXPECT_FALSE(ship->moved);
    ExpectVector(go->transform->position(), {0, 1, 0});

    // The water at (5, 1, 3) lies at pixel (820, 720 - 468).
    h.Tap(820, 252);
    EXPECT_TRUE(ship->moved);
    // From the screen's centre: 640 + 5 * 36 = 820, and 360 + 3 * 36 = 468 counted from the
    // bottom, which is 252 from the top. The target keeps the ship's own height of 1.
    ExpectVector(ship->target, {5, 1, 3}, 1e-3f);
    // The way is about 5.83 units long, the root of 25 + 9, so three seconds are enough only at
    // about 2 units a second or more.
    h.StepSeconds(3);
    EXPECT_FALSE(ship->moved);
    // The tight tolerance asks for the ship to end on the target itself, not merely close to it.
    ExpectVector(go->transform->position(), {5, 1, 3}, 1e-5f);
    Vector3 f = go->transform->forward();
    // For unit vectors the dot product is the cosine of the angle between them; 0.99 allows about
    // 8 degrees.
    EXPECT_GT(glm::dot(f, glm::normalize(Vector3(5, 0, 3))), 0.99f) << "it faces where it sailed";

    // A touch on the ship itself drops the course.
    h.PointerDown(1000, 252);  // (10, 1, 3)
    // Press and release are spelled out with one frame after each, so the ship has hardly left (5,
    // 1, 3) when that point is tapped again and the tap still meets its box.
    h.Step(1);
    h.PointerUp(1000, 252);
    h.Step(1);
    EXPECT_TRUE(ship->moved);
    h.Tap(820, 252);  // where the ship is now
    EXPECT_FALSE(ship->moved);
    const Vector3 stopped = go->transform->position();
    h.Step(10);
    ExpectVector(go->transform->position(), stopped);

    // Land stops it and pauses it for 0.4 seconds.
    h.PointerDown(1000, 252);
    h.Step(1);
    h.PointerUp(1000, 252);
    engine::Collision land = LandContact();
    // The contact comes before the step that follows the release, so a course set by this touch
    // must not outlast that step.
    ship->OnCollisionEnter(land);
    h.Step(1);
    EXPECT_FALSE(ship->moved);
    // The tolerance leaves room for the one frame that may already have been counted off.
    EXPECT_NEAR(ship->time, 0.4f, 0.02f);
    ship->OnCollisionExit(land);
    h.Tap(1000, 252);
    EXPECT_FALSE(ship->moved) << "still pausing";
    h.StepSeconds(0.5f);
    h.Tap(1000, 252);
    EXPECT_TRUE(ship->moved);
}

namespace {
HarnessOptions WeaponFixture() { return testsupport::Options::Fixture("legacy"); }
}  // namespace

TEST(LegacyControls, InventoryListsTheWeaponsAndStoresTheChosenOne) {
    GameHarness h(WeaponFixture());
    // A value other than "0" is stored first, so that the check below proves that the starting
    // inventory resets the choice.
    engine::PersistentStore::SetString("id_weap", "3");
    engine::LogCapture log;
    auto* inv = engine::CreateGameObject("Inventory")->AddComponent<InventoryWeapon>();
    h.Step(2);

    EXPECT_EQ(engine::PersistentStore::GetString("id_weap"), "0");
    ASSERT_EQ(inv->InventoryPlayer.size(), 3u);  // 0, 2 and 4; 3 has no picture
    EXPECT_EQ(inv->InventoryPlayer.at(2)->name, "Icons/3") << "the first of two records with one id";
    EXPECT_TRUE(log.Contains("listed twice"));
    EXPECT_EQ(inv->buttonWidth, 200);
    EXPECT_EQ(inv->buttonHeight, 133);
    EXPECT_EQ(inv->windowWidth, 80);
    EXPECT_EQ(inv->windowHeight, 80);
    EXPECT_EQ(inv->inventoryWindowRect, (Rect{1080, 55, 90, 5 * 80 + 20}));  // tall enough for weapon 4's row
    ASSERT_NE(FindItem("Weapon"), nullptr);
    EXPECT_EQ(FindItem("Weapon")->rect, (Rect{1030, 414, 200, 133}));
    EXPECT_EQ(FindItem("INVENTORY"), nullptr);

    TapItem(h, "Weapon");
    h.Step();
    const GuiService::Item* window = FindItem("INVENTORY");
    ASSERT_NE(window, nullptr);
    const GuiService::Item* stone = FindItem("Icons/3");
    ASSERT_NE(stone, nullptr);
    // The key decides the row, not the place among the weapons present: key 2 is the second one
    // listed, yet it sits two rows down, at 55 + 2 * 80 + 20 = 235.
    EXPECT_EQ(stone->rect, (Rect{1080 + 5, 55 + 2 * 80 + 20, 80, 80}));
    TapItem(h, "Icons/3");
    // The key of the weapon is stored as text, not the number in its picture's name: "Icons/3" is
    // key 2.
    EXPECT_EQ(engine::PersistentStore::GetString("id_weap"), "2");
    EXPECT_EQ(inv->id_weap, 2);
    EXPECT_FALSE(inv->btnShowWeaponWindow);
    h.Step();
    EXPECT_EQ(FindItem("INVENTORY"), nullptr);

    // The number that ends the name counts from one, so "3" gives 2 and a path ending in 5 gives
    // 4. Zero and negative numbers come back unchanged, which makes "0" and "1" share index 0, and
    // a name without a number gives nullopt.
    struct Case {
        const char* name;
        std::optional<int> index;
    } names[] = {{"3", 2}, {"0", 0}, {"1", 0}, {"BattleScene/Weapons/Icons/5", 4}, {"-2", -2}, {"dart", std::nullopt}};
    for (const auto& c : names) EXPECT_EQ(InventoryWeapon::WeaponIndexOf(c.name), c.index) << c.name;
}

TEST(LegacyControls, ASwitchedOffInventoryOnAShipNeitherDrawsNorWrites) {
    GameHarness h(WeaponFixture());
    engine::PersistentStore::SetString("id_weap", "2");
    engine::GameObject* button = engine::CreateGameObject("ShotButton1");
    // Disabled before the first step, so no frame sees it switched on. Had it started, the store
    // would read "0", as in the test above.
    button->AddComponent<InventoryWeapon>()->enabled = false;
    h.Step(5);
    EXPECT_EQ(engine::PersistentStore::GetString("id_weap"), "2");
    EXPECT_TRUE(engine::Runtime::CurrentService<GuiService>()->LastFrame().empty());
}

TEST(LegacyControls, TheDevelopmentSceneTurnsItsShipOnGoRight) {
    GameHarness h;
    h.LoadScene("Legacy");
    h.Step(5);
    // Takes a new dump on each call and returns a copy of the ship's entry, so the earlier
    // snapshot stays as it was. Without such an object it returns a null JSON value.
    auto shipEntry = [&h] {
        const nlohmann::json dump = h.Dump();
        for (const auto& o : dump["objects"])
            if (o["path"] == "goPlayer") return o;
        return nlohmann::json();
    };
    nlohmann::json before = shipEntry();
    // contains() is false on a null value, so this also stops the test when the scene has no ship.
    ASSERT_TRUE(before.contains("rotation"));
    EXPECT_NEAR(before["rotation"][1].get<float>(), 0, 1e-3f);
    EXPECT_EQ(h.Text("ShipName"), "MovePlayer");
    EXPECT_EQ(FindItem("INVENTORY"), nullptr) << "the inventory window opens on \"Weapon\"";

    TapItem(h, "Go Right");
    h.StepSeconds(1);
    nlohmann::json after = shipEntry();
    // Index 1 of the rotation is the turn about y; index 2 of the position, read below, is z, the
    // way ahead at small headings.
    EXPECT_NEAR(after["rotation"][1].get<float>(), 15, 1e-3f);
    EXPECT_GT(after["position"][2].get<float>(), before["position"][2].get<float>() + 1.0f);

    // The scene's inventory lists the five weapons and writes the pick.
    TapItem(h, "Weapon");
    h.Step();
    TapItem(h, "BattleScene/Weapons/Icons/4");
    EXPECT_EQ(engine::PersistentStore::GetString("id_weap"), "3");
}
