#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/testing/GameHarness.h"
#include "ocean/SeaRandom.h"
#include "ocean/FillScreen.h"
#include "ocean/Ocean.h"
#include "ocean/OceanScript.h"
#include "tests/support/HarnessFixture.h"

using engine::Color;
using engine::GameObject;
using engine::LogCapture;
using engine::Material;
using engine::Vector3;
using engine::Vector4;
using engine::testing::GameHarness;
using engine::testing::HarnessOptions;
using PhillipsOcean::Ocean;

namespace {

HarnessOptions Fixture(int width = 1280, int height = 720) {
    return testsupport::Options::Fixture("ocean").Size(width, height);
}

Ocean* OceanAt(GameHarness& h, const std::string& path) {
    GameObject* go = h.Find(path);
    return go ? go->GetComponent<Ocean>() : nullptr;
}

// The sea time the component hands to the evaluation it queues this frame.
float SeaTimeNow() { return static_cast<float>(std::fmod(engine::Time::realtimeSinceStartup, 200.0)); }

class OceanComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        Material::ClearCache();
        engine::Texture::ClearCache();
    }
    void TearDown() override {
        engine::WorkerPool::WaitIdle();
        engine::Time::timeScale = 1.0f;
    }
};

}  // namespace

TEST_F(OceanComponentTest, TilesAreNamedPlacedUnderTheOceanAndShareOneMeshAndMaterial) {
    struct Case {
        const char* label;
        bool gameContent;
        const char* scene;
        int gridsX, gridsZ, n;
        float length;
    };
    // The arena template with its defaults, and a fixture sea away from the origin with its own settings.
    for (const Case& c : {Case{"arena template", true, "OceanView", 4, 4, 64, 64},
                          Case{"small sea", false, "SmallSea", 3, 1, 16, 32}}) {
        SCOPED_TRACE(c.label);
        Material::ClearCache();
        GameHarness h(c.gameContent ? HarnessOptions{} : Fixture());
        h.LoadScene(c.scene);
        h.Step(1);
        Ocean* ocean = OceanAt(h, "Sea");
        ASSERT_NE(ocean, nullptr);
        ASSERT_EQ(ocean->oceanGrid().size(), static_cast<size_t>(c.gridsX * c.gridsZ));

        const auto& mesh = ocean->mesh();
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->vertexCount(), (c.n + 1) * (c.n + 1));
        EXPECT_EQ(mesh->triangles().size(), static_cast<size_t>(c.n * c.n * 6));
        ASSERT_NE(ocean->material(), nullptr);
        EXPECT_EQ(ocean->material()->shader, Ocean::kShaderName);

        for (int i = 0; i < c.gridsX; ++i) {
            for (int j = 0; j < c.gridsZ; ++j) {
                const std::string name = "Ocean grid " + std::to_string(i + c.gridsX * j);
                GameObject* tile = h.Find("Sea/" + name);
                ASSERT_NE(tile, nullptr) << name;
                EXPECT_EQ(ocean->oceanGrid()[i + c.gridsX * j], tile);
                // World positions about the origin, wherever the ocean object stands.
                const Vector3 expected(c.length * i - c.length * c.gridsX * 0.5f, 0,
                                       c.length * j - c.length * c.gridsZ * 0.5f);
                const Vector3 p = tile->transform->position();
                EXPECT_NEAR(p.x, expected.x, 1e-4f) << name;
                EXPECT_NEAR(p.y, expected.y, 1e-4f) << name;
                EXPECT_NEAR(p.z, expected.z, 1e-4f) << name;
                EXPECT_EQ(tile->GetComponent<engine::MeshFilter>()->mesh, mesh) << name;
                EXPECT_EQ(tile->GetComponent<engine::MeshRenderer>()->sharedMaterial, ocean->material()) << name;
            }
        }

        // The Fresnel table: 512 x 1, one 8-bit channel, from grazing (1) to head-on (0.0211).
        const auto& fresnel = ocean->fresnelLookUp();
        ASSERT_NE(fresnel, nullptr);
        EXPECT_EQ(fresnel->width, 512);
        EXPECT_EQ(fresnel->height, 1);
        EXPECT_EQ(fresnel->format, engine::TextureFormat::R8);
        EXPECT_EQ(fresnel->filterMode, engine::FilterMode::Bilinear);
        EXPECT_EQ(fresnel->wrapMode, engine::WrapMode::Clamp);
        ASSERT_EQ(fresnel->pixels.size(), 512u);
        EXPECT_EQ(fresnel->pixels[0], 255);
        EXPECT_EQ(fresnel->pixels[511], 5);
        EXPECT_EQ(ocean->material()->GetTexture("_FresnelLookUp"), fresnel);
        // Set on this ocean's copy, not on the shared material file.
        EXPECT_FALSE(Material::Load(ocean->m_mat)->HasProperty("_FresnelLookUp"));
    }
}

TEST_F(OceanComponentTest, ArenaTemplateCarriesTheSeaColliderAndAFarSea) {
    GameHarness h;
    h.LoadScene("OceanView");
    h.Step(1);
    GameObject* water = h.Find("Sea/Water");
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->tag, "Water");
    auto* box = water->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger);
    // The top face lies at the calm sea level, and the box reaches far beyond the tiles.
    EXPECT_NEAR(box->center.y + box->size.y * 0.5f, 0.0f, 1e-5f);
    EXPECT_GE(box->size.x, 1000.0f);
    EXPECT_GE(box->size.z, 1000.0f);
    EXPECT_NE(water->GetComponent<OceanScript>(), nullptr);

    GameObject* far = h.Find("Sea/FarSea");
    ASSERT_NE(far, nullptr);
    auto* farRenderer = far->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(farRenderer->sharedMaterial, nullptr);
    EXPECT_EQ(farRenderer->sharedMaterial->shader, Ocean::kShaderName);
    // Drawn after the tiles and only where they did not mark the stencil, so
    // none of it under them is shaded.
    auto* ocean = h.Find("Sea")->GetComponent<Ocean>();
    ASSERT_NE(ocean, nullptr);
    ASSERT_NE(ocean->material(), nullptr);
    EXPECT_NE(farRenderer->sharedMaterial->stencilSkip & ocean->material()->stencilMark, 0);
    EXPECT_GT(farRenderer->sharedMaterial->renderQueue, ocean->material()->renderQueue);

    // Built through the engine as the battle set-up does: at the origin, rotated with the set-up object.
    GameObject* arena =
        engine::Instantiate("Ocean/OceanArena", Vector3(0, 0, 0), engine::Quat::Euler(0, 30, 0));
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->name, "OceanArena(Clone)");
    h.Step(1);
    auto* second = arena->GetComponent<Ocean>();
    ASSERT_NE(second, nullptr);
    // Four by four tiles: the battles' sea reaches past the ships around the camera.
    ASSERT_EQ(second->oceanGrid().size(), 16u);
    EXPECT_TRUE(second->followView);
    const Vector3 p = h.Find("OceanArena(Clone)/Ocean grid 1")->transform->position();
    EXPECT_NEAR(p.x, -64.0f, 1e-3f);
    EXPECT_NEAR(p.z, -128.0f, 1e-3f);
}

TEST_F(OceanComponentTest, SeaMovesWithRealTimeAndShowsTheSimulationAtTheTimeItWasQueued) {
    GameHarness h(Fixture());
    h.LoadScene("SmallSea");
    engine::Time::timeScale = 0.0f;  // game time stands still; the sea must not
    h.Step(1);
    Ocean* ocean = OceanAt(h, "Sea");
    ASSERT_NE(ocean, nullptr);
    const auto& mesh = ocean->mesh();
    // The first frame uploads the flat start and queues the first evaluation.
    const float t1 = SeaTimeNow();
    EXPECT_LT(ocean->shownTime(), 0.0f);
    for (const Vector3& v : mesh->vertices()) ASSERT_EQ(v.y, 0.0f);

    engine::WorkerPool::WaitIdle();
    h.Step(1);
    ASSERT_EQ(ocean->shownTime(), t1);

    // The same sea, built apart from the scene with the same settings and seed.
    PhillipsOcean::OceanSimulation reference;
    reference.m_numGridsX = 3;
    reference.m_numGridsZ = 1;
    reference.N = 16;
    reference.m_length = 32;
    reference.m_waveAmp = 0.0004f;
    reference.m_windSpeed = {20, 10};
    PhillipsOcean::SeaRandom random;
    reference.Start(random);
    reference.EvaluateWavesFFT(t1);
    ASSERT_EQ(mesh->vertices().size(), reference.m_vertices.size());
    float highest = 0.0f;
    for (size_t i = 0; i < reference.m_vertices.size(); ++i) {
        ASSERT_EQ(mesh->vertices()[i], reference.m_vertices[i]) << i;
        ASSERT_EQ(mesh->normals()[i], reference.m_normals[i]) << i;
        highest = std::max(highest, std::abs(reference.m_vertices[i].y));
    }
    EXPECT_GT(highest, 0.05f);
    // The bounds follow the waves.
    EXPECT_GT(mesh->bounds().size().y, 0.05f);

    // Later frames show later seas, one evaluation at a time.
    std::vector<Vector3> before = mesh->vertices();
    for (int k = 0; k < 3; ++k) {
        engine::WorkerPool::WaitIdle();
        h.Step(10);
    }
    engine::WorkerPool::WaitIdle();
    h.Step(1);
    EXPECT_GT(ocean->shownTime(), t1 + 0.3f);
    EXPECT_NE(mesh->vertices(), before);
}

TEST_F(OceanComponentTest, UnloadingWhileAnEvaluationWaitsLeavesItToFinishAlone) {
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    {
        GameHarness h(Fixture());
        h.LoadScene("BigSea");
        // Hold every worker, so the evaluation the first frame queues has to wait.
        for (int i = 0; i < engine::WorkerPool::ThreadCount(); ++i)
            engine::WorkerPool::QueueUserWorkItem([open] { open.wait(); });
        h.Step(1);
        Ocean* ocean = OceanAt(h, "Sea");
        ASSERT_NE(ocean, nullptr);
        EXPECT_TRUE(ocean->evaluating());
        h.LoadScene("Empty");
        EXPECT_EQ(h.Find("Sea"), nullptr);
        h.Step(2);
    }
    // The scene and the whole runtime are gone; the evaluation runs now.
    gate.set_value();
    engine::WorkerPool::WaitIdle();
}

TEST_F(OceanComponentTest, WithoutAMaterialTheSeaIsLoggedAndStillMoves) {
    LogCapture log;
    GameHarness h(Fixture());
    h.LoadScene("BareSea");
    h.Step(1);
    Ocean* ocean = OceanAt(h, "Sea");
    ASSERT_NE(ocean, nullptr);
    EXPECT_TRUE(log.Contains("no material"));
    ASSERT_EQ(ocean->oceanGrid().size(), 1u);
    EXPECT_EQ(ocean->oceanGrid()[0]->GetComponent<engine::MeshRenderer>()->sharedMaterial, nullptr);
    EXPECT_NE(ocean->fresnelLookUp(), nullptr);
    engine::WorkerPool::WaitIdle();
    h.Step(1);
    bool moved = false;
    for (const Vector3& v : ocean->mesh()->vertices()) moved = moved || v.y != 0.0f;
    EXPECT_TRUE(moved);
}

TEST_F(OceanComponentTest, SeaMaterialsFollowTheSkyAndTheFarSeaSharesTheTable) {
    GameHarness h(Fixture());
    h.LoadScene("SmallSea");
    h.Step(1);
    Ocean* ocean = OceanAt(h, "Sea");
    ASSERT_NE(ocean, nullptr);
    Material* tiles = ocean->material().get();
    auto* farRenderer = h.Find("Sea/FarSea")->GetComponent<engine::MeshRenderer>();
    Material* far = farRenderer->sharedMaterial.get();
    ASSERT_NE(far, Material::Load("Materials/FarSea").get());  // its own copy

    auto expectSky = [&](const Material& m, Color top, Color horizon) {
        EXPECT_EQ(m.GetColor("_SkyColor"), top);
        EXPECT_EQ(m.GetColor("_HorizonColor"), horizon);
    };
    const Color dawnTop(0.1f, 0.2f, 0.5f), dawnHorizon(0.9f, 0.6f, 0.4f);
    expectSky(*tiles, dawnTop, dawnHorizon);
    expectSky(*far, dawnTop, dawnHorizon);
    EXPECT_FLOAT_EQ(tiles->GetFloat("_SkyExponent"), 0.5f);

    // The far sea gets the Fresnel table, the tiles' rectangle, and its wave speeds at start.
    EXPECT_EQ(far->GetTexture("_FresnelLookUp"), ocean->fresnelLookUp());
    EXPECT_EQ(far->GetVector("_SeaArea"), Vector4(-48, -16, 48, 16));
    EXPECT_EQ(tiles->GetVector("_SeaArea"), Vector4(-48, -16, 48, 16));
    EXPECT_EQ(far->GetVector("_WaveSpeed"), Vector4(0.1f, -0.1f, 0.1f, 0.1f));
    EXPECT_FALSE(Material::Load("Materials/FarSea")->HasProperty("_WaveSpeed"));
    // Renderers with other shaders are left alone.
    EXPECT_EQ(h.Find("Sea/Buoy")->GetComponent<engine::MeshRenderer>()->sharedMaterial,
              Material::Load("Materials/Crate"));

    // A new sky is picked up in the next frame; a sky without gradient colours keeps the last ones.
    engine::Camera::main()->skyMaterial = "Skies/Dusk";
    h.Step(1);
    const Color duskTop(0.05f, 0.05f, 0.2f), duskHorizon(0.6f, 0.3f, 0.3f);
    expectSky(*tiles, duskTop, duskHorizon);
    expectSky(*far, duskTop, duskHorizon);
    engine::Camera::main()->skyMaterial = "";
    h.Step(1);
    expectSky(*tiles, duskTop, duskHorizon);
}

TEST_F(OceanComponentTest, FillScreenScalesToTheOrthographicCameraByTheWholeAspect) {
    struct Case {
        int width, height;
        float x;
    };
    // Orthographic size 8: z scale 4, x scale 4 times the whole-number aspect; portrait gives 0.
    for (const Case c : {Case{720, 1280, 0}, Case{1280, 720, 4}, Case{2560, 1080, 8}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        GameHarness h(Fixture(c.width, c.height));
        h.LoadScene("Backdrop");
        h.Step(1);
        EXPECT_EQ(h.Find("Backdrop")->transform->localScale, Vector3(c.x, 1, 4));
    }

    // Without a main camera the backdrop keeps its scale, with one log line however long it lasts.
    LogCapture log;
    GameHarness h(Fixture());
    h.LoadScene("Backdrop");
    h.Find("Main Camera")->GetComponent<engine::Camera>()->enabled = false;
    h.Step(5);
    EXPECT_EQ(h.Find("Backdrop")->transform->localScale, Vector3(3, 3, 3));
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning, "no main camera"), 1);
}

TEST_F(OceanComponentTest, ShipsSinkThroughTheSeaColliderWhileOtherThingsLandOnIt) {
    GameHarness h(Fixture());
    h.LoadScene("Shore");
    h.StepSeconds(3.0f);
    // The player's collider sits on a child of its body: the body's tag counts.
    EXPECT_LT(h.Find("goEnemy1")->transform->position().y, -3.0f);
    EXPECT_LT(h.Find("goPlayer")->transform->position().y, -3.0f);
    EXPECT_NEAR(h.Find("Shot")->transform->position().y, 0.5f, 0.05f);

    auto* sea = h.Find("Water")->GetComponent<engine::BoxCollider>();
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(sea, h.Find("goEnemy1")->GetComponent<engine::BoxCollider>()));
    EXPECT_TRUE(engine::Physics::GetIgnoreCollision(sea, h.Find("goPlayer/Hull")->GetComponent<engine::BoxCollider>()));
    EXPECT_FALSE(engine::Physics::GetIgnoreCollision(sea, h.Find("Shot")->GetComponent<engine::BoxCollider>()));
}
