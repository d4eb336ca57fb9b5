// Ray casts, sphere queries and explosions; a tap resolved by a camera ray.
#include <gtest/gtest.h>

#include "tests/physics/PhysicsTestKit.h"

using namespace engine;
using namespace physics_test;
using engine::testing::GameHarness;

namespace {

// What a map click component does: a ray from the main camera through the pointer.
class PhysicsTapPicker : public Component {
public:
    std::string lastHit;
    int taps = 0;
    void Update() override {
        if (!Input::GetMouseButtonDown(0)) return;
        ++taps;
        Camera* cam = Camera::main();
        RaycastHit hit;
        lastHit = cam && Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit)
                      ? hit.collider->gameObject->name
                      : "";
    }
};
REGISTER_COMPONENT(PhysicsTapPicker);

class QueriesTest : public ::testing::Test {
protected:
    void SetUp() override { g_reports.clear(); }
};

}  // namespace

TEST_F(QueriesTest, RayHitsTheNearestOfTwoBoxes) {
    GameHarness h(FixtureOptions());
    GameObject* near = MakeBox({"Near", {0, 0, 5}, {1, 1, 1}, true});
    MakeBox({"Far", {0, 0, 10}, {1, 1, 1}});
    GameObject* mist = MakeBox({"Mist", {0, 0, 2}, {1, 1, 1}, false, false, false, true});
    h.Step(2);

    Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject, near);
    EXPECT_EQ(hit.transform, near->transform);
    EXPECT_EQ(hit.rigidbody, near->GetComponent<Rigidbody>());
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);

    auto all = Physics::RaycastAll(ray);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].gameObject->name, "Far");
    EXPECT_FALSE(Physics::Raycast(ray, 4.0f));

    // Triggers only when asked.
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::Infinity, QueryTriggers::Collide));
    EXPECT_EQ(hit.gameObject, mist);
    EXPECT_FLOAT_EQ(hit.distance, 1.5f);

    // Switched off, or moved by code since the last step: seen at once.
    near->GetComponent<BoxCollider>()->enabled = false;
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.gameObject->name, "Far");
    GameObject::Find("Far")->transform->SetPosition({0, 0, 3});
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_FLOAT_EQ(hit.distance, 2.5f);

    // A ray from inside a box does not hit it; a turned, scaled box is hit on its face.
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, 3}, {0, 1, 0}}));
    GameObject* turned = MakeBox({"Turned", {0, 10, 0}, {1, 1, 1}});
    turned->transform->SetEulerAngles({0, 0, 45});
    turned->transform->localScale = {2, 2, 2};
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, 0}, {0, 1, 0}}, hit));
    EXPECT_EQ(hit.gameObject, turned);
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(std::fabs(hit.normal.x), std::sqrt(0.5f), 1e-4f);
}

TEST_F(QueriesTest, OverlapSphereFindsCollidersTouchingIt) {
    GameHarness h(FixtureOptions());
    MakeBox({"Inside", {0, 0, 0}, {1, 1, 1}, true});
    MakeBox({"FaceIn", {3, 0, 0}, {2, 2, 2}});    // near face 2 away
    MakeBox({"FaceOut", {0, 0, 4}, {1, 1, 1}});   // near face 3.5 away
    MakeBox({"Arc", {-2, 0, 0}, {1, 1, 1}, false, false, false, true});
    MakeBox({"Off", {1, 0, 0}, {1, 1, 1}})->GetComponent<BoxCollider>()->enabled = false;
    // Its corner reaches 3.1 - 0.71 = 2.39 (a box that was not turned would stay 2.6 away).
    MakeBox({"Corner", {0, 3.1f, 0}, {1, 1, 1}})->transform->SetEulerAngles({0, 0, 45});

    auto names = [](const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject->name);
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.5f)), (V{"Inside", "FaceIn", "Arc", "Corner"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 2.5f, QueryTriggers::Ignore)), (V{"Inside", "FaceIn", "Corner"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 0}, 0.1f)), (V{"Inside"}));
    EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 20}, 3.0f)), V{});
}

TEST_F(QueriesTest, ExplosionPushesNearBodiesHarderThanFarOnesAndNoneOutside) {
    GameHarness h(FixtureOptions());
    GameObject* near = MakeBox({"Near", {2, 0, 0}, {1, 1, 1}, true});
    GameObject* mid = MakeBox({"Mid", {0, 0, 4}, {1, 1, 1}, true});
    GameObject* far = MakeBox({"Far", {-7, 0, 0}, {1, 1, 1}, true});
    MakeBox({"Rock", {0, -3, 0}, {1, 1, 1}});  // static: found, has no body
    h.Step(2);

    // As a projectile does: every collider within the radius, pushed through its body.
    const float power = 100.0f, radius = 5.0f;
    int pushed = 0;
    for (Collider* c : Physics::OverlapSphere({0, 0, 0}, radius))
        if (Rigidbody* rb = c->attachedRigidbody()) {
            rb->AddExplosionForce(power, {0, 0, 0}, radius);
            ++pushed;
        }
    EXPECT_EQ(pushed, 2);
    far->GetComponent<Rigidbody>()->AddExplosionForce(power, {0, 0, 0}, radius);  // 6.5 away: nothing
    StepFixed(h, 1);

    // A force over one 0.02 s step on a body of mass 1, falling off linearly to the nearest face:
    // Near's is 1.5 from the centre, 100 * (1 - 1.5 / 5) * 0.02 = 1.4; Mid's 3.5, 100 * 0.3 * 0.02 = 0.6.
    Vector3 vn = near->GetComponent<Rigidbody>()->velocity();
    Vector3 vm = mid->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(vn.x, 1.4f, 1e-4f);
    EXPECT_NEAR(vm.z, 0.6f, 1e-4f);
    EXPECT_NEAR(vn.y, 0.0f, 1e-6f);
    EXPECT_GT(vn.x, vm.z);
    EXPECT_EQ(far->GetComponent<Rigidbody>()->velocity(), Vector3(0));

    // The upwards modifier lowers the centre, so the push tilts up; impulses act at once.
    Rigidbody* rb = far->GetComponent<Rigidbody>();
    rb->AddExplosionForce(10.0f, {-5, 0, 0}, 0.0f, 2.0f, ForceMode::Impulse);
    Vector3 v = rb->velocity();
    EXPECT_NEAR(Vec3::Magnitude(v), 10.0f, 1e-4f);
    EXPECT_LT(v.x, 0.0f);
    EXPECT_GT(v.y, 0.0f);
}

TEST_F(QueriesTest, TapOnAnObjectIsResolvedByARayFromTheMainCamera) {
    GameHarness h(FixtureOptions());
    h.LoadScene("Tap");
    h.Step(1);
    auto* picker = h.Find("Picker")->GetComponent<PhysicsTapPicker>();

    // goBehind lies on the same ray, farther away.
    ASSERT_TRUE(h.TapObject("goCity"));
    EXPECT_EQ(picker->taps, 1);
    EXPECT_EQ(picker->lastHit, "goCity");
    EXPECT_EQ(h.Find("goCity")->tag, "City");

    // The harbour's wide trigger does not catch taps; its solid box does.
    ASSERT_TRUE(h.TapObject("goHarbour"));
    EXPECT_EQ(picker->lastHit, "goHarbour");

    // Switched-off collider and open water: nothing.
    ASSERT_TRUE(h.TapObject("goHidden"));
    EXPECT_EQ(picker->lastHit, "");
    h.Tap(5, 5);
    EXPECT_EQ(picker->taps, 4);
    EXPECT_EQ(picker->lastHit, "");
}
