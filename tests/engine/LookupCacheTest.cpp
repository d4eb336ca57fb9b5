// The remembered answers of component lookups, activeInHierarchy and the
// hierarchy order must equal the answers worked out from scratch after every
// kind of change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/testing/GameHarness.h"
#include "tests/support/HarnessFixture.h"

using engine::Component;
using engine::GameObject;
using engine::Scene;
using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

class Hull : public Component {};
// Derived from Hull so that a lookup for Hull has to find a Ram too, which a cache keyed on the
// exact type would miss.
class Ram : public Hull {};
class Sail : public Component {};

// Climbs from the object to its root; a single inactive ancestor is enough to make the answer
// false.
bool ActiveByWalk(const GameObject* g) {
    for (; g; g = g->transform->parent() ? g->transform->parent()->gameObject : nullptr)
        if (!g->activeSelf()) return false;
    return true;
}

// Tests each component with dynamic_cast, so derived types count, and keeps the order in which the
// object holds them.
template <class T> std::vector<T*> ComponentsByCast(const GameObject* g) {
    std::vector<T*> out;
    for (auto& c : g->components())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

// Appends a parent before its children and finishes one child's subtree before the next sibling.
// Fleet with Ship and Mast below it gives Fleet, Ship, Mast.
void Collect(GameObject* g, std::vector<GameObject*>& out) {
    out.push_back(g);
    for (engine::Transform* c : g->transform->children()) Collect(c->gameObject, out);
}

template <class T> std::vector<T*> SceneComponentsByCast(const Scene& s) {
    std::vector<T*> out;
    for (Component* c : s.components())
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
}

template <class T> void ExpectSameLookups(const GameObject* g) {
    const std::vector<T*> expected = ComponentsByCast<T>(g);
    EXPECT_EQ(g->GetComponents<T>(), expected) << g->name;
    // A single lookup must give the first match in component order, or null when there is none.
    EXPECT_EQ(g->GetComponent<T>(), expected.empty() ? nullptr : expected.front()) << g->name;
}

// Every cached answer of the scene against the plain one.
void ExpectCachesMatch(const std::string& after) {
    SCOPED_TRACE(after);
    Scene& s = engine::Runtime::Current()->scene();
    std::vector<GameObject*> order;
    for (GameObject* r : s.roots()) Collect(r, order);
    // Fatal, because the checks below walk this list; it leaves just this helper, and the calling
    // test carries on.
    ASSERT_EQ(s.AllObjectsInHierarchyOrder(), order);
    for (GameObject* g : order) {
        EXPECT_EQ(g->activeInHierarchy(), ActiveByWalk(g)) << g->name;
        ExpectSameLookups<Hull>(g);
        ExpectSameLookups<Ram>(g);
        ExpectSameLookups<Sail>(g);
        ExpectSameLookups<engine::Camera>(g);
    }
    // The scene's list is untyped, so the cameras are converted to void* one by one to make the
    // two vectors comparable.
    std::vector<void*> cameras;
    for (engine::Camera* c : SceneComponentsByCast<engine::Camera>(s)) cameras.push_back(c);
    EXPECT_EQ(s.ComponentsOfType<engine::Camera>(), cameras);
}

HarnessOptions Fixture() { return testsupport::Options::Fixture("engine"); }

}  // namespace

TEST(LookupCacheTest, CachedAnswersFollowEveryKindOfChange) {
    GameHarness h(Fixture());
    h.LoadScene("Order");
    h.Step(1);
    GameObject* fleet = engine::CreateGameObject("Fleet");
    GameObject* ship = engine::CreateGameObject("Ship", fleet->transform);
    GameObject* mast = engine::CreateGameObject("Mast", ship->transform);
    GameObject* harbour = engine::CreateGameObject("Harbour");
    ExpectCachesMatch("creating objects");

    // Ask first, so that answers are remembered before each change.
    auto change = [&](const std::string& what, const std::function<void()>& fn) {
        // This check also fills the caches. Without it, a cache that was not cleared by the change
        // might hold nothing stale and go unnoticed.
        ExpectCachesMatch("before " + what);
        fn();
        ExpectCachesMatch(what);
    };
    change("adding components", [&] {
        // The order matters: Ram is added before Hull, so GetComponent<Hull> must return the Ram
        // until it is destroyed, and the plain Hull after that.
        ship->AddComponent<Sail>();
        ship->AddComponent<Ram>();
        ship->AddComponent<Hull>();
        mast->AddComponent<engine::Camera>();
    });
    change("a derived component first", [&] { EXPECT_NE(dynamic_cast<Ram*>(ship->GetComponent<Hull>()), nullptr); });
    change("destroying a component", [&] {
        engine::Destroy(ship->GetComponent<Ram>());
        h.Step(1);
        EXPECT_EQ(dynamic_cast<Ram*>(ship->GetComponent<Hull>()), nullptr);
    });
    // The steps up to the move to the root build on each other. Ship is moved while its own flag
    // is off, then switched on under Harbour, then made inactive through Harbour alone. Moving it
    // to the root must make it active again, though its own flag did not change.
    change("deactivating a parent", [&] { fleet->SetActive(false); });
    change("reactivating it", [&] { fleet->SetActive(true); });
    change("deactivating the object itself", [&] { ship->SetActive(false); });
    change("moving an inactive subtree", [&] { ship->transform->SetParent(harbour->transform, true); });
    change("activating it under its new parent", [&] { ship->SetActive(true); });
    change("deactivating the new parent", [&] { harbour->SetActive(false); });
    change("moving it to the root", [&] { ship->transform->SetParent(nullptr, true); });
    // ASSERT_NE returns from the lambda alone, so the cache check after it still runs.
    change("instantiating a template", [&] { ASSERT_NE(engine::Instantiate("Tpl/Ship", mast->transform), nullptr); });
    change("destroying an object with children", [&] {
        // Mast and the template instance below it go with the ship, so the ship and mast pointers
        // must not be used from here on.
        engine::Destroy(ship);
        h.Step(1);
        EXPECT_EQ(engine::GameObject::Find("Mast"), nullptr);
    });
    change("a new camera and the main camera lookup", [&] {
        GameObject* eye = engine::CreateGameObject("Eye");
        eye->tag = "MainCamera";
        auto* cam = eye->AddComponent<engine::Camera>();
        EXPECT_EQ(engine::Camera::main(), cam);
        eye->SetActive(false);
        // Leaves open whether another camera or none takes over; what counts is that the
        // remembered one is dropped once its object is inactive.
        EXPECT_NE(engine::Camera::main(), cam);
    });
}
