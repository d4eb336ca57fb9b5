// The nearest ship of a side: its objects are gathered once a frame, yet a
// ship that sinks, is made or is switched off within the frame counts at once.
#include <gtest/gtest.h>

#include "battle/NearestByTag.h"
#include "engine/Engine.h"
#include "engine/testing/GameHarness.h"
#include "tests/support/HarnessFixture.h"

using engine::GameObject;

TEST(NearestByTagTest, ChangesWithinTheFrameCountAtOnce) {
    engine::testing::GameHarness h(testsupport::Options::Fixture("physics"));
    auto ship = [](const char* name, float x) {
        GameObject* g = engine::CreateGameObject(name);
        g->tag = "Player";
        g->transform->SetPosition({x, 0, 0});
        return g;
    };
    auto nearest = [](float min = 0) {
        GameObject* g = NearestByTag::Find({0, 0, 0}, "Player", min, 100);
        return g ? g->name : std::string("none");
    };
    GameObject* near = ship("near", 10);
    ship("far", 50);
    h.Step(1);
    EXPECT_EQ(nearest(), "near");
    EXPECT_EQ(nearest(20), "far");  // the band's near edge

    near->tag = "Untagged";  // it sank
    EXPECT_EQ(nearest(), "far");
    GameObject* closer = ship("closer", 5);
    EXPECT_EQ(nearest(), "closer");
    closer->SetActive(false);
    EXPECT_EQ(nearest(), "far");
    engine::Destroy(engine::GameObject::Find("far"));
    EXPECT_EQ(nearest(), "none");  // on its way out
    h.Step(1);
    EXPECT_EQ(nearest(), "none");
    near->tag = "Player";  // a bare retagging is seen from the next frame on
    h.Step(1);
    EXPECT_EQ(nearest(), "near");
}

// Two ships at the very same distance: the one the tag search gives first
// stays the target; only a strictly nearer ship may take its place.
TEST(NearestByTagTest, AnExactTieKeepsTheFirstShipOfTheSearch) {
    engine::testing::GameHarness h(testsupport::Options::Fixture("physics"));
    for (auto [name, at] : {std::pair{"east", engine::Vector3{10, 0, 0}}, {"west", {-10, 0, 0}},
                            {"north", {0, 0, 10}}}) {
        GameObject* g = engine::CreateGameObject(name);
        g->tag = "Player";
        g->transform->SetPosition(at);
    }
    h.Step(1);
    const auto all = GameObject::FindGameObjectsWithTag("Player");
    ASSERT_EQ(all.size(), 3u);
    GameObject* found = NearestByTag::Find({0, 0, 0}, "Player", 0, 100);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, all.front()->name);
}
