/*
 * Drives the frame loop through a harness and checks the order and number of component callbacks.
 * Recorder components in the fixture scenes append to one shared list, g_events, and the tests
 * read that list after stepping frames. A hook on a recorder lets a test act from inside a
 * callback, for instance to destroy an object or load a scene in mid-frame. Further tests cover
 * handles, instantiation, game time, content paths, and the conventions of the math and random
 * helpers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/Runtime.h"
#include "engine/testing/GameHarness.h"
#include "tests/support/HarnessFixture.h"

using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

// Shared by all recorders, because the scene loader creates them and a test has no other place to
// collect from. Tests clear it again before the step they want to look at alone.
std::vector<std::string> g_events;

// Writes every callback it gets into g_events as "id:Step".
class Recorder : public engine::Component {
public:
    std::string id;
    // Called after each recorded step with the recorder and the step's name; empty means no
    // action.
    std::function<void(Recorder&, const std::string&)> hook;
    void Deserialize(const engine::Settings& s) override { s.Read("id", id); }
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // The event is recorded before the hook runs, so it is in the list even when the hook throws.
    void Note(const std::string& step) {
        g_events.push_back(id + ":" + step);
        if (hook) hook(*this, step);
    }
};
REGISTER_COMPONENT(Recorder);

HarnessOptions Fixture() { return testsupport::Options::Fixture("engine"); }

// Gives the first occurrence, or -1 if there is none. As -1 is below every real index, a "comes
// before" check says nothing about whether the earlier event happened; pair it with a >= 0 check
// or a count where that matters.
int IndexOf(const std::string& e) {
    for (size_t i = 0; i < g_events.size(); ++i)
        if (g_events[i] == e) return static_cast<int>(i);
    return -1;
}

int CountOf(const std::string& e) { return static_cast<int>(std::count(g_events.begin(), g_events.end(), e)); }

// Clears the list before the test body builds its harness, so events from an earlier test's
// recorders do not count.
class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
};

}  // namespace

TEST_F(RuntimeTest, EveryAwakeOfASceneComesBeforeAnyStart) {
    GameHarness h(Fixture());
    h.LoadScene("Order");
    // Creation runs Awakes at once, Starts wait for the first frame.
    for (const char* id : {"a", "c", "c-off", "ship", "sail"}) EXPECT_GE(IndexOf(std::string(id) + ":Awake"), 0) << id;
    EXPECT_EQ(IndexOf("a:Start"), -1);
    h.Step(1);
    // firstStart begins one past the end and can only shrink, while lastAwake is overwritten as
    // the scan moves on. The comparison thus covers all recorders at once, not one pair.
    int lastAwake = 0, firstStart = static_cast<int>(g_events.size());
    for (size_t i = 0; i < g_events.size(); ++i) {
        if (g_events[i].ends_with(":Awake")) lastAwake = static_cast<int>(i);
        if (g_events[i].ends_with(":Start")) firstStart = std::min(firstStart, static_cast<int>(i));
    }
    EXPECT_LT(lastAwake, firstStart);
    EXPECT_LT(IndexOf("a:Start"), IndexOf("a:Update"));
}

TEST_F(RuntimeTest, DisabledAndInactiveComponents) {
    GameHarness h(Fixture());
    h.LoadScene("Order");
    h.Step(3);
    // Disabled: Awake yes, Start and Update no. Inactive object: nothing at all.
    EXPECT_EQ(CountOf("c-off:Awake"), 1);
    EXPECT_EQ(CountOf("c-off:Start"), 0);
    EXPECT_EQ(CountOf("c-off:Update"), 0);
    EXPECT_EQ(CountOf("hidden:Awake"), 0);

    // Switching on later: Start runs once, before its first Update.
    auto* off = dynamic_cast<Recorder*>(engine::GameObject::Find("B/C")->components()[1].get());
    off->enabled = true;
    engine::GameObject* hidden = nullptr;
    // The walk over the whole hierarchy also yields inactive objects, which a lookup by name does
    // not.
    for (auto* g : h.runtime().scene().AllObjectsInHierarchyOrder())
        if (g->name == "Hidden") hidden = g;
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(engine::GameObject::Find("Hidden"), nullptr);  // Find sees active objects only
    hidden->SetActive(true);
    // Awake has run by the time SetActive returns, with no step in between; Start waits for the
    // frames below.
    EXPECT_EQ(CountOf("hidden:Awake"), 1);
    h.Step(2);
    EXPECT_EQ(CountOf("c-off:Start"), 1);
    EXPECT_LT(IndexOf("c-off:Start"), IndexOf("c-off:Update"));
    EXPECT_EQ(CountOf("hidden:Start"), 1);
}

TEST_F(RuntimeTest, SceneLoadRequestedMidFrameHappensAfterTheFrame) {
    GameHarness h(Fixture());
    h.LoadScene("Order");
    h.Step(1);
    auto* a = engine::GameObject::Find("A")->GetComponent<Recorder>();
    // The request comes from the Update of "a", so other components still have their part of the
    // frame ahead of them.
    a->hook = [](Recorder&, const std::string& step) {
        if (step == "Update") engine::SceneManager::LoadScene("Next");
    };
    g_events.clear();
    h.Step(1);
    // The asking frame finishes (LateUpdate of all) before the old scene goes.
    EXPECT_GE(IndexOf("c:LateUpdate"), 0);
    EXPECT_LT(IndexOf("c:LateUpdate"), IndexOf("a:OnDestroy"));
    EXPECT_LT(IndexOf("a:OnDestroy"), IndexOf("n:Awake"));
    // The new scene is loaded and awake within the same step, but its Starts belong to the next
    // frame.
    EXPECT_EQ(IndexOf("n:Start"), -1);
    EXPECT_EQ(h.SceneName(), "Next");
    h.Step(1);
    EXPECT_GE(IndexOf("n:Start"), 0);
}

TEST_F(RuntimeTest, DestructionHappensAtTheEndOfTheFrame) {
    GameHarness h(Fixture());
    h.LoadScene("Order");
    h.Step(1);
    engine::GameObject* ship = engine::GameObject::Find("Spawner");
    ASSERT_NE(ship, nullptr);
    auto* a = engine::GameObject::Find("A")->GetComponent<Recorder>();
    a->hook = [ship](Recorder&, const std::string& step) {
        if (step == "Update") engine::Destroy(ship);
    };
    g_events.clear();
    h.Step(1);
    // The hook holds a plain pointer to an object that is now gone. Left in place, it would pass
    // that pointer to Destroy again in the steps below.
    a->hook = nullptr;
    // Still there for the rest of the frame, children go with it.
    EXPECT_GE(IndexOf("ship:LateUpdate"), 0);
    EXPECT_LT(IndexOf("ship:LateUpdate"), IndexOf("ship:OnDestroy"));
    EXPECT_EQ(CountOf("sail:OnDestroy"), 1);
    EXPECT_EQ(engine::GameObject::Find("Spawner"), nullptr);

    // A delayed destroy waits for its game time.
    engine::GameObject* c = engine::GameObject::Find("B");
    engine::Destroy(c, 0.5f);
    // At 1/60 s a frame, 20 frames are 0.33 s, short of the 0.5 s delay; 15 more make 0.58 s and
    // pass it.
    h.Step(20);
    EXPECT_NE(engine::GameObject::Find("B"), nullptr);
    h.Step(15);
    EXPECT_EQ(engine::GameObject::Find("B"), nullptr);
}

// A handle answers from its slot's generation: the target lasts the frame of
// its Destroy, then the handle is empty for good, even when a new object
// takes the same slot, and a scene load empties the old scene's handles.
TEST_F(RuntimeTest, AHandleOfADestroyedObjectOrComponentNeverComesBackAlive) {
    GameHarness h(Fixture());
    h.LoadScene("Order");
    h.Step(1);
    engine::GameObject* spawner = engine::GameObject::Find("Spawner");
    ASSERT_NE(spawner, nullptr);
    ASSERT_FALSE(spawner->transform->children().empty());
    // The slot number is noted while the object is alive, for comparison with the slots of the new
    // objects later.
    const engine::Handle<engine::GameObject> ship(spawner);
    const uint32_t shipSlot = spawner->handleId().index;
    const engine::Handle<engine::GameObject> child(spawner->transform->children().front()->gameObject);
    engine::GameObject* a = engine::GameObject::Find("A");
    const engine::Handle<engine::GameObject> objectA(a);
    const engine::Handle<Recorder> recorderA(a->GetComponent<Recorder>());
    // Without this, the later check for an empty handle would also pass for one that never had a
    // target.
    ASSERT_TRUE(recorderA);

    engine::Destroy(spawner);
    // Destroys the component alone; its object "A" must survive, which objectA shows after the
    // step.
    engine::Destroy(a->GetComponent<Recorder>());
    EXPECT_EQ(ship.get(), spawner);  // until the end of the frame
    h.Step(1);
    EXPECT_EQ(ship.get(), nullptr);
    EXPECT_FALSE(child);
    EXPECT_FALSE(recorderA);
    EXPECT_EQ(objectA.get(), a);  // its object lives on without it

    // New objects take the freed slots; none brings an old handle back.
    std::vector<engine::Handle<engine::GameObject>> fresh;
    bool slotReused = false;
    for (int i = 0; i < 64; ++i) {
        // The new objects take the old name as well, so neither name nor slot tells them apart
        // from the destroyed one; the generation has to.
        fresh.emplace_back(engine::CreateGameObject("Spawner"));
        slotReused = slotReused || fresh.back()->handleId().index == shipSlot;
    }
    // Proves that the interesting case took place: at least one of the 64 objects sits in the old
    // slot, so the empty handles below are not just pointing at unused slots.
    EXPECT_TRUE(slotReused);
    EXPECT_FALSE(ship);
    EXPECT_FALSE(child);
    EXPECT_FALSE(recorderA);
    for (const auto& f : fresh) EXPECT_TRUE(f);

    h.LoadScene("Order");
    h.Step(1);
    EXPECT_FALSE(objectA);
    EXPECT_FALSE(fresh.front());
}

TEST_F(RuntimeTest, InstantiateNamesTheCloneAndAwakesAtOnce) {
    GameHarness h(Fixture());
    h.LoadScene("Order");
    h.Step(1);
    g_events.clear();
    engine::GameObject* clone = engine::Instantiate("Tpl/Ship", {5, 0, 0}, engine::Quat::Euler(0, 90, 0));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->name, "Ship(Clone)");
    EXPECT_EQ(clone->tag, "Enemy");
    // The list was cleared just before, so 0 and 1 are exact positions: the parent awakes first,
    // then its child, both before Instantiate returns.
    EXPECT_EQ(IndexOf("ship:Awake"), 0);
    EXPECT_EQ(IndexOf("sail:Awake"), 1);
    // The clone and one object already in the scene.
    EXPECT_EQ(engine::GameObject::FindGameObjectsWithTag("Enemy").size(), 2u);
    EXPECT_NE(clone->transform->Find("Sail"), nullptr);
    // Scene entries that use a template keep their own name and position.
    engine::GameObject* spawner = engine::GameObject::Find("Spawner");
    EXPECT_FLOAT_EQ(spawner->transform->position().z, 3.0f);

    engine::LogCapture log;
    // An unknown template gives nullptr and one log line, not an exception.
    EXPECT_EQ(engine::Instantiate("Tpl/Missing"), nullptr);
    EXPECT_EQ(log.Count("Tpl/Missing"), 1);
}

TEST_F(RuntimeTest, ExceptionsAreLoggedWithComponentAndObjectAndTheFrameGoesOn) {
    GameHarness h(Fixture());
    h.LoadScene("Order");
    auto* a = engine::GameObject::Find("A")->GetComponent<Recorder>();
    // Throws from inside Start, so the runtime has to catch it, name component, callback and
    // object in the log, and carry on.
    a->hook = [](Recorder&, const std::string& step) {
        if (step == "Start") throw engine::DataError("broken data file \"XML_Store/x\"");
    };
    engine::LogCapture log;
    h.Step(2);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error, "Recorder.Start on \"A\": broken data file \"XML_Store/x\""), 1);
    // A Start that failed is followed by Updates as usual, and the others ran.
    EXPECT_EQ(CountOf("a:Update"), 2);
    EXPECT_EQ(CountOf("c:Update"), 2);
}

TEST_F(RuntimeTest, TimeScaleZeroStopsGameTimeAndFixedSteps) {
    GameHarness h(Fixture());
    h.LoadScene("Order");
    h.Step(60);
    // 60 frames of 1/60 s = 1 s = 50 fixed steps of 0.02 s.
    EXPECT_NEAR(CountOf("a:FixedUpdate"), 50, 1);
    EXPECT_NEAR(engine::Time::time, 1.0, 1e-4);
    // From here game time and fixed steps must stand still while unscaled time runs on: 60 + 30
    // frames are 1.5 s, above the 1.4 checked below.
    engine::Time::timeScale = 0.0f;
    int fixedBefore = CountOf("a:FixedUpdate");
    double t = engine::Time::time;
    h.Step(30);
    EXPECT_EQ(CountOf("a:FixedUpdate"), fixedBefore);
    EXPECT_DOUBLE_EQ(engine::Time::time, t);
    EXPECT_GT(engine::Time::unscaledTime, 1.4);
    // The scale is not tied to this harness, so it is set back and not left at zero for what runs
    // afterwards.
    engine::Time::timeScale = 1.0f;
}

TEST_F(RuntimeTest, DelayedCallsRunOnGameTime) {
    GameHarness h(Fixture());
    h.LoadScene("Order");
    h.Step(1);
    auto* a = engine::GameObject::Find("A")->GetComponent<Recorder>();
    int calls = 0;
    a->Invoke([&] { ++calls; }, 0.25f);
    // 14 frames are 0.233 s, just short of 0.25 s; two more make 0.267 s.
    h.Step(14);
    EXPECT_EQ(calls, 0);
    h.Step(2);
    EXPECT_EQ(calls, 1);
    a->Invoke([&] { ++calls; }, 0.1f);
    // The cancelled call was due after about 6 frames, so 20 frames would have shown it.
    a->CancelInvoke();
    h.Step(20);
    EXPECT_EQ(calls, 1);
}

TEST(ResourcesTest, PathsThatCouldLeaveTheContentRootAreRefused) {
    GameHarness h(Fixture());
    struct Case {
        const char* path;
        const char* why;
    } cases[] = {{"../etc/passwd", "\"..\""}, {"XML_Store/../../x", "\"..\""}, {"/etc/passwd", "absolute"},
                 {"XML_Store\\x", "backslash"}, {"C:/x", "colon"}};
    for (const auto& c : cases) {
        // A new capture for each path keeps the count of 1 per path.
        engine::LogCapture log;
        EXPECT_THROW(engine::Resources::LoadText(c.path), engine::DataError) << c.path;
        EXPECT_FALSE(engine::Resources::Find(c.path, ".png").has_value()) << c.path;
        EXPECT_EQ(log.Count(c.why), 1) << c.path;  // Find logs; LoadText's throw is logged by its caller
    }
    // A scene name is a content path too.
    engine::LogCapture log;
    // A refused scene name does not throw here: it is logged, and no object "A" from that scene
    // appears.
    h.LoadScene("../Scenes/Order");
    EXPECT_EQ(log.Count("refused"), 1);
    EXPECT_EQ(engine::GameObject::Find("A"), nullptr);
}

TEST(MathTest, AxisAndEulerConventions) {
    using namespace engine;
    // A positive yaw turns +z towards +x.
    Vector3 f = Quat::Euler(0, 90, 0) * Vec3::Forward();
    EXPECT_NEAR(f.x, 1, 1e-5);
    EXPECT_NEAR(f.z, 0, 1e-5);
    // Positive pitch tips the nose down.
    Vector3 p = Quat::Euler(90, 0, 0) * Vec3::Forward();
    EXPECT_NEAR(p.y, -1, 1e-5);
    // z, then x, then y; angles read back.
    for (Vector3 e : {Vector3(10, 20, 30), Vector3(350, 181, 5), Vector3(0, 270, 0)}) {
        // The rotations are compared and not the angles, since several angle triples describe one
        // rotation. The absolute value is needed because q and -q are the same rotation too.
        Vector3 back = Quat::EulerAngles(Quat::Euler(e));
        Quaternion q1 = Quat::Euler(e), q2 = Quat::Euler(back);
        EXPECT_NEAR(std::fabs(glm::dot(q1, q2)), 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
    }
    Quaternion q = Quat::Euler(0, 0, 30) ;
    // In a product of quaternions the rightmost turn is applied first, hence z on the right and y
    // on the left.
    Quaternion expect = Quat::AngleAxis(0, {0, 1, 0}) * Quat::AngleAxis(0, {1, 0, 0}) * Quat::AngleAxis(30, {0, 0, 1});
    EXPECT_NEAR(std::fabs(glm::dot(q, expect)), 1.0f, 1e-6);
    Quaternion look = Quat::LookRotation({1, 0, 0});
    EXPECT_NEAR(Quat::EulerAngles(look).y, 90, 1e-3);
    // Halves go to the even neighbour: 2.5 down to 2, 3.5 up to 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    // The short way from 350 to 10 is +20, and half of it gives 360; the result is not wrapped
    // back to 0.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360.0f);
}

// The int range leaves out its upper end, while the float range may reach it. Equal int ends
// return that value.
TEST(RandomTest, RangesFollowTheirEnds) {
    engine::Random::InitState(7);
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        int v = engine::Random::Range(0, 3);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 3);
        float f = engine::Random::Range(1.0f, 2.0f);
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 2.0f);
        sawLow = sawLow || v == 0;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    // Seeding again with the same number must repeat the same first draw.
    engine::Random::InitState(7);
    int a = engine::Random::Range(0, 1000);
    engine::Random::InitState(7);
    EXPECT_EQ(engine::Random::Range(0, 1000), a);
}
