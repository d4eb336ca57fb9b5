// Model files read through the glTF reader: the game's ships, weapons and
// projectiles against their agreed geometry, and what a scene does with a
// model that is missing, broken or out of bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Model.h"
#include "engine/render/ModelRenderer.h"
#include "engine/testing/GameHarness.h"
#include "tests/support/HarnessFixture.h"

using engine::LogCapture;
using engine::Model;
using engine::ModelRenderer;
using engine::Vector3;
using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

HarnessOptions Fixture() { return testsupport::Options::Fixture("render"); }

struct ShipCase {
    const char* name;
    float L, B, D;
    int meshes;
    int bowWeapons, sideWeapons;  // mount points that must stay clear
    bool ram, oars, eye, shields;
};

// The ship geometry table, with the liveries' extras: Egyptian hulls carry the bow eye.
const ShipCase kShips[] = {
    {"goEgyptBoat1", 8, 2.6f, 0.8f, 13, 1, 0, true, true, true, false},
    {"goEgyptLightBoat1", 8, 2.2f, 0.8f, 13, 1, 0, true, true, true, false},
    {"goEgyptHeavyBoat1", 10, 3.2f, 0.9f, 13, 2, 0, true, true, true, false},
    {"goPirateHeavyBoat1", 10, 3.2f, 0.9f, 12, 2, 0, true, true, false, false},
    {"goEgyptMyoparone1", 12, 3.2f, 1.0f, 13, 2, 0, true, true, true, false},
    {"goEgyptMyoparone2", 12, 3.2f, 1.0f, 14, 2, 0, true, true, true, true},
    {"goEgyptBireme1", 14, 3.8f, 1.1f, 13, 2, 0, true, true, true, false},
    {"goEgyptBireme2", 14, 3.8f, 1.1f, 14, 2, 0, true, true, true, true},
    {"goEgyptCataphract1", 14, 3.8f, 1.1f, 15, 2, 0, true, true, true, true},
    {"goEgyptShallop1", 15, 4.2f, 1.2f, 13, 2, 2, true, true, true, false},
    {"goPirateShallop1", 15, 4.2f, 1.2f, 12, 2, 2, true, true, false, false},
    {"goEgyptHeavyShallop1", 17, 4.6f, 1.3f, 13, 2, 3, true, true, true, false},
    {"goPirateHeavyShallop1", 17, 4.6f, 1.3f, 13, 2, 3, true, true, false, true},
    {"goEgyptTriera1", 18, 4.6f, 1.3f, 14, 2, 2, true, true, true, true},
    {"goEgyptTetrera1", 21, 5.2f, 1.5f, 14, 2, 3, true, true, true, true},
    {"goEgyptPentera1", 24, 6.0f, 1.6f, 14, 2, 4, true, true, true, true},
    {"goEgyptMerchant1", 12, 4.4f, 1.1f, 14, 0, 0, false, false, true, false},
};

struct Mount {
    Vector3 at;
    float halfWidth;  // across the ship: side weapons stand close to the rail
};

// Mount points of a class, as the ship templates place their weapons.
std::vector<Mount> Mounts(const ShipCase& s) {
    std::vector<Mount> out;
    if (s.bowWeapons == 1) out.push_back({{0, s.D, 0.30f * s.L}, 0.3f});
    if (s.bowWeapons == 2) {
        out.push_back({{-0.22f * s.B, s.D, 0.30f * s.L}, 0.3f});
        out.push_back({{0.22f * s.B, s.D, 0.30f * s.L}, 0.3f});
    }
    for (int i = 1; i <= s.sideWeapons; ++i) {
        float z = -0.25f * s.L + 0.40f * s.L * (i - 1) / (s.sideWeapons - 1);
        out.push_back({{-0.5f * s.B + 0.35f, s.D, z}, 0.2f});
        out.push_back({{0.5f * s.B - 0.35f, s.D, z}, 0.2f});
    }
    return out;
}

// How far the part's faces point away from the hull's long axis, on average (1 = all straight out).
float Outwardness(const engine::Mesh& m, float axisY) {
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    double sum = 0, area = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        Vector3 f = glm::cross(b - a, c - a);
        float len = glm::length(f);
        if (len < 1e-9f) continue;
        Vector3 centre = (a + b + c) / 3.0f;
        Vector3 out = engine::Vec3::Normalized(centre - Vector3(0, axisY, centre.z));
        sum += glm::dot(f / len, out) * len;
        area += len;
    }
    return area > 0 ? static_cast<float>(sum / area) : 0.0f;
}

using GameModels = testsupport::HarnessTest;  // the game's own content

}  // namespace

TEST_F(GameModels, EveryShipMatchesItsGeometry) {
    LogCapture log;
    for (const ShipCase& s : kShips) {
        SCOPED_TRACE(s.name);
        auto m = Model::Load(std::string("BattleScene/Models/Ships/") + s.name);
        ASSERT_NE(m, nullptr) << log.Joined();
        EXPECT_EQ(static_cast<int>(m->parts.size()), s.meshes);

        // Length overall along z, ram tip and stern ornament included.
        const engine::Bounds& all = m->bounds();
        EXPECT_LE(all.max().z, 0.5f * s.L + 0.01f);
        EXPECT_GE(all.min().z, -0.5f * s.L - 0.01f);
        EXPECT_GT(all.size().z, 0.97f * s.L);
        EXPECT_NEAR(all.max().y, 0.55f * s.L, 0.02f * s.L) << "mast head";
        EXPECT_NEAR(all.center.x, 0.0f, 0.01f) << "symmetric about the keel";

        // The hull: beam B along x, afloat on the waterline, faces turned outwards.
        const Model::Part* hull = m->Find("Hull");
        ASSERT_NE(hull, nullptr);
        const engine::Bounds& hb = hull->mesh->bounds();
        EXPECT_NEAR(hb.size().x, s.B, 0.02f * s.B);
        EXPECT_LT(hb.min().y, -0.2f);
        EXPECT_GE(hb.max().y, s.D);
        EXPECT_GT(Outwardness(*hull->mesh, 0.2f * s.D), 0.5f);
        EXPECT_FALSE(hull->mesh->colors().empty()) << "bottom and topsides painted by vertex colours";

        // The deck is level at D; nothing but the deck stands where the weapons go.
        const Model::Part* deck = m->Find("Deck");
        ASSERT_NE(deck, nullptr);
        EXPECT_NEAR(deck->mesh->bounds().min().y, s.D, 0.01f);
        for (const Mount& mount : Mounts(s)) {
            const Vector3& at = mount.at;
            EXPECT_LT(std::abs(at.x) + mount.halfWidth, hull->mesh->bounds().max().x) << "the mount is on board";
            for (const Model::Part& p : m->parts) {
                if (p.name == "Deck" || p.name == "Hull") continue;
                for (const Vector3& v : p.mesh->vertices()) {
                    bool inside = std::abs(v.x - at.x) < mount.halfWidth && std::abs(v.z - at.z) < 0.3f &&
                                  v.y > at.y + 0.02f && v.y < at.y + 1.2f;
                    ASSERT_FALSE(inside) << p.name << " stands on the mount at (" << at.x << ", " << at.z << ")";
                }
            }
        }

        const Model::Part* ram = m->Find("Ram");
        EXPECT_EQ(ram != nullptr, s.ram);
        if (ram) {
            EXPECT_NEAR(ram->mesh->bounds().max().z, 0.5f * s.L, 0.01f) << "the ram is the bow's tip";
        }
        const Model::Part* oars = m->Find("Oars");
        EXPECT_EQ(oars != nullptr, s.oars);
        if (oars) {
            EXPECT_GT(oars->mesh->bounds().size().x, s.B + 2.0f) << "oars reach out over the water";
        }
        EXPECT_EQ(m->Find("Eye") != nullptr, s.eye);
        EXPECT_EQ(m->Find("Shields") != nullptr, s.shields);
        const Model::Part* sail = m->Find("Sail");
        ASSERT_NE(sail, nullptr);
        EXPECT_TRUE(sail->doubleSided);
    }
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0) << log.Joined();
}

TEST_F(GameModels, WeaponsAndProjectilesHaveTheirAgreedSizes) {
    struct Case {
        const char* path;
        int meshes;
        Vector3 min, max;  // expected box, within the tolerance
        float tolerance;
    };
    const Case cases[] = {
        {"Weapons/Ballista", 3, {-0.65f, 0, -0.6f}, {0.65f, 1.2f, 0.75f}, 0.1f},
        {"Weapons/Catapult", 4, {-0.45f, 0, -0.7f}, {0.45f, 1.5f, 0.75f}, 0.1f},
        {"Weapons/Scorpio", 3, {-0.42f, 0, -0.35f}, {0.42f, 1.2f, 0.47f}, 0.1f},
        {"Projectiles/BallistaBolt", 3, {-0.09f, -0.09f, -0.6f}, {0.09f, 0.09f, 0.6f}, 0.04f},
        {"Projectiles/ScorpioDart", 3, {-0.07f, -0.07f, -0.4f}, {0.07f, 0.07f, 0.4f}, 0.035f},
        {"Projectiles/CatapultStone", 1, {-0.25f, -0.25f, -0.25f}, {0.25f, 0.25f, 0.25f}, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto m = Model::Load(std::string("BattleScene/Models/") + c.path);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(static_cast<int>(m->parts.size()), c.meshes);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m->bounds().min()[i], c.min[i], c.tolerance) << "axis " << i;
            EXPECT_NEAR(m->bounds().max()[i], c.max[i], c.tolerance) << "axis " << i;
        }
    }
    // The catapult throws from its cup, at the agreed point.
    auto catapult = Model::Load("BattleScene/Models/Weapons/Catapult");
    const Model::Part* cup = catapult->Find("Cup");
    ASSERT_NE(cup, nullptr);
    EXPECT_LT(glm::length(cup->mesh->bounds().center - Vector3(0, 0.9f, 0.6f)), 0.1f);
}

TEST(ModelFiles, PartsKeepTheirColoursNamesAndNodePlacement) {
    GameHarness h(Fixture());
    auto m = Model::Load("Models/Triangle");  // a .gltf with its buffer beside it, no normals
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->parts.size(), 1u);
    const Model::Part& p = m->parts[0];
    EXPECT_EQ(p.name, "Tri");
    EXPECT_EQ(p.color, engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_FALSE(p.doubleSided);
    EXPECT_EQ(p.mesh->vertices()[1], Vector3(0, 3, 0)) << "the node's translation is baked in";
    ASSERT_EQ(p.mesh->normals().size(), 3u) << "normals made where the file has none";
    EXPECT_NEAR(p.mesh->normals()[0].z, -1.0f, 1e-4f) << "facing where its winding faces";
    EXPECT_EQ(m->bounds().min(), Vector3(0, 2, 0));
    EXPECT_EQ(m->bounds().max(), Vector3(1, 3, 0));
    EXPECT_EQ(Model::Load("Models/Triangle"), m) << "cached per path";
}

TEST(ModelFiles, BadModelsLogOneLineDrawNothingAndTheSceneRuns) {
    GameHarness h(Fixture());
    LogCapture log;
    h.LoadScene("Models");
    h.Step(10);
    // Headless frames draw nothing, so no file has been read yet.
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 0) << log.Joined();

    struct Case {
        const char* object;
        const char* logged;  // a fragment of the one line; "" = no line
    };
    const Case cases[] = {
        {"Missing", "missing model \"Models/NoSuchShip\""},
        {"Broken", "model \"Models/Broken\" cannot be read"},
        {"Outside", "\"../render/Models/Stone\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        auto* r = h.Find(c.object)->GetComponent<ModelRenderer>();
        ASSERT_NE(r, nullptr);
        log.Clear();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(r->model(), nullptr);
            EXPECT_EQ(r->bounds().size(), Vector3(0, 0, 0));
            h.Step();
        }
        EXPECT_EQ(log.Lines().size(), 1u) << log.Joined();
        EXPECT_EQ(log.Count(c.logged), 1) << log.Joined();
    }

    // A file that names a buffer outside the content root is refused like any broken file.
    log.Clear();
    EXPECT_EQ(Model::Load("Models/Escape"), nullptr);
    EXPECT_EQ(log.Count("model \"Models/Escape\" cannot be read"), 1) << log.Joined();

    // The good model beside them: its bounds follow the object's transform.
    auto* stone = h.Find("Stone")->GetComponent<ModelRenderer>();
    ASSERT_NE(stone->model(), nullptr);
    EXPECT_EQ(stone->color, engine::Color(1, 0.5f, 0.5f, 1));
    engine::Bounds b = stone->bounds();
    EXPECT_NEAR(b.center.x, 2.0f, 0.02f);
    EXPECT_NEAR(b.size().x, 1.0f, 0.04f) << "0.5 across, scaled by 2";
    h.Step(3);
    EXPECT_EQ(h.SceneName(), "Models");
}
