/*
 * Checks materials, meshes and the sprite, text and particle components by the values they
 * compute, without looking at a drawn picture. Tests that need content files or game frames use
 * RenderFixture, whose harness h loads scenes and steps time; the mesh tests build their shapes in
 * code and need neither. Materials and textures are cached by path, so the fixture empties both
 * caches first, or the checks that count log lines would depend on which test ran before. For the
 * same reason a LogCapture has to exist before the load whose messages it checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/testing/GameHarness.h"
#include "tests/support/HarnessFixture.h"

using engine::LogCapture;
using engine::Material;
using engine::Mesh;
using engine::Vector3;
using engine::testing::GameHarness;
using engine::testing::HarnessOptions;

namespace {

HarnessOptions Fixture() { return testsupport::Options::Fixture("render"); }

// Every run starts from the files, not from what an earlier test cached.
class RenderFixture : public testsupport::HarnessTest {
protected:
    RenderFixture() : HarnessTest(Fixture()) {}
    void SetUp() override {
        Material::ClearCache();
        engine::Texture::ClearCache();
    }
};

}  // namespace

TEST_F(RenderFixture, MaterialFileGivesItsPropertiesAndNamesWhatItCannotRead) {
    LogCapture log;
    // Load takes a path below the content root without an extension, and that same path is the
    // cache key tested at the end.
    auto m = Material::Load("Materials/Ocean");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader, "Lit");
    EXPECT_TRUE(m->transparent);
    EXPECT_TRUE(m->doubleSided);
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(m->GetColor("_Color"), engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
    engine::Color sky = m->GetColor("_SkyColor");
    EXPECT_NEAR(sky.b, 0.6f, 1e-3f);
    EXPECT_NEAR(sky.a, 0.8f, 1e-3f);
    EXPECT_EQ(m->GetVector("_WaveSpeed"), engine::Vector4(0.1f, -0.1f, 0.1f, 0.1f));
    EXPECT_EQ(m->GetVector("_Two"), engine::Vector4(1, 2, 0, 0));
    ASSERT_NE(m->mainTexture(), nullptr);
    EXPECT_EQ(m->mainTexture()->width, 4);
    // A bad entry costs only its own property: the material still loads, and HasProperty must say
    // no, so that a caller never gets a half-read value. "_Missing" is let off the check for its
    // name in the log; the picture path is looked for just below.
    for (const char* bad : {"_Bad", "_Broken", "_TooLong", "_Missing", "_NotAPath"}) {
        EXPECT_FALSE(m->HasProperty(bad)) << bad;
        EXPECT_TRUE(log.Contains(bad) || std::string(bad) == "_Missing") << bad;
    }
    EXPECT_TRUE(log.Contains("Pictures/nothing"));

    // The same path gives the same shared material, without reading or logging again.
    log.Clear();
    EXPECT_EQ(Material::Load("Materials/Ocean"), m);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RenderFixture, BrokenMissingAndEscapingMaterialsAreLoggedOnce) {
    LogCapture log;
    EXPECT_EQ(Material::Load("Materials/Broken"), nullptr);
    EXPECT_EQ(Material::Load("Materials/Absent"), nullptr);
    // This repeats the first load, so the count of one below shows that a failure is remembered as
    // well as a success.
    EXPECT_EQ(Material::Load("Materials/Broken"), nullptr);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error, "Materials/Broken"), 1);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Error, "Materials/Absent"), 1);
    // Followed literally from a root folder called render, this path leads back to the Ocean
    // material that loads elsewhere, so null here means the path itself is refused.
    EXPECT_EQ(Material::Load("../render/Materials/Ocean"), nullptr);

    // A picture path that leaves the content root is refused; the rest of the material stands.
    auto escape = Material::Load("Materials/Escape");
    ASSERT_NE(escape, nullptr);
    EXPECT_EQ(escape->shader, "Unlit");
    EXPECT_EQ(escape->mainTexture(), nullptr);
}

TEST_F(RenderFixture, RendererMaterialIsThisObjectsOwnCopy) {
    auto shared = std::make_shared<Material>("Lit");
    shared->SetColor(engine::Color::White());
    auto* a = engine::CreateGameObject("A")->AddComponent<engine::MeshRenderer>();
    auto* b = engine::CreateGameObject("B")->AddComponent<engine::MeshRenderer>();
    a->sharedMaterial = b->sharedMaterial = shared;

    // The first call to material() makes the copy and later calls return it. Editing through
    // sharedMaterial instead would change every renderer that holds the same object.
    Material* own = a->material();
    own->SetColor({1, 0, 0, 1});
    EXPECT_EQ(a->material(), own) << "one copy per renderer";
    EXPECT_EQ(shared->color(), engine::Color::White());
    EXPECT_EQ(b->sharedMaterial->color(), engine::Color::White());
    // The copy also replaces the renderer's sharedMaterial, so whoever reads that field afterwards
    // sees the changed colour and no longer the object that b uses.
    EXPECT_EQ(a->sharedMaterial.get(), own);

    // A new shared material set later is copied again before it is changed.
    auto other = std::make_shared<Material>("Unlit");
    a->sharedMaterial = other;
    EXPECT_NE(a->material(), other.get());
    EXPECT_EQ(a->material()->shader, "Unlit");
}

TEST(RenderMesh, PrimitivesFaceOutwardWithUnitNormals) {
    for (const char* name : {"Cube", "Quad", "Plane", "Sphere"}) {
        auto m = Mesh::Primitive(name);
        ASSERT_NE(m, nullptr) << name;
        const auto& v = m->vertices();
        const auto& n = m->normals();
        // The loop below indexes normals with vertex indices, so the two lists must match before
        // it runs; likewise the index count must divide by three for i + 1 and i + 2 to stay in
        // range.
        ASSERT_EQ(n.size(), v.size()) << name;
        ASSERT_EQ(m->triangles().size() % 3, 0u) << name;
        for (const auto& normal : n) EXPECT_NEAR(engine::Vec3::Magnitude(normal), 1.0f, 1e-4f) << name;
        for (size_t i = 0; i < m->triangles().size(); i += 3) {
            uint32_t a = m->triangles()[i], b = m->triangles()[i + 1], c = m->triangles()[i + 2];
            // The cross product fixes the winding: corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1),
            // towards the side from which they run anticlockwise. Only the sign of the dot product
            // matters, so the normals are summed without averaging. The strict comparison also
            // fails a triangle of no area, whose cross product is zero.
            Vector3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
            EXPECT_GT(glm::dot(face, n[a] + n[b] + n[c]), 0.0f) << name << " triangle " << i / 3;
        }
    }
    EXPECT_EQ(Mesh::Primitive("Teapot"), nullptr);

    // Recomputed normals of a flat grid point up; the cube's agree with its faces.
    auto plane = Mesh::Plane(4, 3);
    plane->RecalculateNormals();
    for (const auto& normal : plane->normals()) EXPECT_NEAR(normal.y, 1.0f, 1e-5f);
    auto cube = Mesh::Cube();
    // This has to be a copy, which plain auto makes; a reference would compare the recomputed
    // normals with themselves.
    auto faces = cube->normals();
    cube->RecalculateNormals();
    // A dot product of 1 needs separate vertices for each face. A corner shared by three faces
    // would average to (1,1,1)/√3, and the dot product would drop to about 0.58.
    for (size_t i = 0; i < faces.size(); ++i) EXPECT_NEAR(glm::dot(faces[i], cube->normals()[i]), 1.0f, 1e-5f);
}

TEST(RenderMesh, BoundsFollowVerticesAndTransforms) {
    auto cube = Mesh::Cube(2);
    EXPECT_EQ(cube->bounds().min(), Vector3(-1, -1, -1));
    EXPECT_EQ(cube->bounds().max(), Vector3(1, 1, 1));

    // Turned 45 degrees about y and moved: the box widens in x and z only.
    engine::Matrix4x4 m = glm::translate(engine::Matrix4x4(1.0f), Vector3(5, 0, 0)) *
                          glm::mat4_cast(engine::Quat::Euler(0, 45, 0));
    // The matrix turns first and moves second, so the centre lands at exactly x = 5 instead of
    // swinging round the origin.
    auto b = cube->bounds().Transformed(m);
    EXPECT_NEAR(b.center.x, 5, 1e-5f);
    // The new half width is 1 x cos 45 + 1 x sin 45 = 0.707 + 0.707, the square root of 2.
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(b.extents.y, 1, 1e-5f);
    EXPECT_NEAR(b.extents.z, std::sqrt(2.0f), 1e-5f);

    // Changing vertices counts as a change for the renderer; bounds follow on request.
    unsigned before = cube->revision(Mesh::Positions);
    std::vector<Vector3> moved = cube->vertices();
    for (auto& p : moved) p.y += 10;
    cube->SetVertices(moved);
    EXPECT_GT(cube->revision(Mesh::Positions), before);
    cube->RecalculateBounds();
    EXPECT_NEAR(cube->bounds().center.y, 10, 1e-5f);
}

TEST_F(RenderFixture, SceneEntriesSetUpTheDrawables) {
    LogCapture log;
    h.LoadScene("Drawables");
    h.Step(1);

    auto* flag = h.Find("Flag")->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(flag, nullptr);
    ASSERT_NE(flag->sprite, nullptr);
    EXPECT_EQ(flag->sortingOrder, 7);
    EXPECT_TRUE(flag->flipX);
    EXPECT_FALSE(flag->flipY);
    EXPECT_EQ(flag->color, engine::Color(1, 0.5f, 0.25f, 0.5f));
    // 4 x 2 pixels at 2 pixels a unit, pivot in the middle; flipX mirrors about the pivot.
    Vector3 c[4];
    engine::Vector2 uv[4];
    ASSERT_TRUE(flag->LocalQuad(c, uv));
    // The quad is 2 x 1 units, so its lower left corner would be (-1, -0.5); flipX negates x and
    // gives (1, -0.5). The texture coordinate of that corner stays (0, 0), and this is what
    // mirrors the picture.
    EXPECT_EQ(c[0], Vector3(1, -0.5f, 0));
    EXPECT_EQ(c[2], Vector3(-1, 0.5f, 0));
    EXPECT_EQ(uv[0], engine::Vector2(0, 0));
    auto fb = flag->bounds();
    EXPECT_NEAR(fb.size().x, 4, 1e-5f);  // the object is scaled 2 in x
    EXPECT_NEAR(fb.size().y, 1, 1e-5f);
    EXPECT_NEAR(fb.center.x, 1, 1e-5f);

    EXPECT_EQ(h.Find("Lost")->GetComponent<engine::SpriteRenderer>()->sprite, nullptr);
    EXPECT_EQ(log.Count("Pictures/nothing"), 1);

    auto* box = h.Find("Box")->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(box->mesh(), nullptr);
    EXPECT_EQ(box->mesh()->name, "Cube");
    ASSERT_NE(box->sharedMaterial, nullptr);
    EXPECT_TRUE(box->sharedMaterial->transparent);

    // An unknown mesh name leaves the component in place with a null mesh, so code that draws has
    // to expect a filter without one.
    EXPECT_EQ(h.Find("Blob")->GetComponent<engine::MeshFilter>()->mesh, nullptr);
    EXPECT_TRUE(log.Contains("Teapot"));
    EXPECT_EQ(h.Find("Blob")->GetComponent<engine::MeshRenderer>()->sharedMaterial, nullptr);

    // A text mesh draws through a renderer it adds itself, and its text shows in dumps.
    auto* label = h.Find("Label");
    EXPECT_NE(label->GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(h.Text("Label"), "Карфаген");
    EXPECT_EQ(h.Find("Hit")->GetComponent<engine::ParticleBurst>()->particleCount(), 4);
}

TEST_F(RenderFixture, TextMeshAnchorsAndSizesTheGlyphs) {
    auto* go = engine::CreateGameObject("City");
    auto* t = go->AddComponent<engine::TextMesh>();
    t->text = "Мемфис";
    t->fontSize = 40;
    t->characterSize = 0.1f;
    t->anchor = engine::TextAnchor::MiddleCenter;
    // Glyphs are counted by character and not by byte: these six Cyrillic letters take twelve
    // bytes in UTF-8.
    ASSERT_EQ(t->Glyphs().glyphCount, 6);
    auto centred = t->bounds();
    EXPECT_NEAR(centred.center.x, 0, 0.05f);
    EXPECT_NEAR(centred.center.y, 0, 0.15f);
    // One em is fontSize x characterSize / 10 world units: 40 pixels at 0.1 are 0.4 units.
    EXPECT_GT(centred.size().y, 0.2f);
    EXPECT_LT(centred.size().y, 0.5f);

    // With this anchor the text runs right and down from the object's origin, so x starts near 0
    // and y ends near 0. The fields are set directly, and the next bounds() call must take the
    // change into account.
    t->anchor = engine::TextAnchor::UpperLeft;
    auto upperLeft = t->bounds();
    EXPECT_GE(upperLeft.min().x, -0.01f);
    EXPECT_LE(upperLeft.max().y, 0.01f);

    t->characterSize = 0.2f;
    EXPECT_NEAR(t->bounds().size().x, 2 * upperLeft.size().x, 0.05f);
    t->text = "";
    EXPECT_TRUE(t->Glyphs().vertices.empty());
}

TEST_F(RenderFixture, ParticlesFlyWithinTheConeFallAndDie) {
    auto* go = engine::CreateGameObject("Hit");
    auto* p = go->AddComponent<engine::ParticleBurst>();
    p->spread = 30;
    p->gravity = 10;
    p->lifetime = 0.5f;
    p->maxParticles = 50;
    p->Emit(40);
    ASSERT_EQ(p->particleCount(), 40);
    for (const auto& q : p->particles()) {
        // The angle is measured from straight up, so spread is the half angle of the cone.
        // Rounding can push y of a normalized vector just past 1, where acos gives NaN and the
        // comparison would fail, hence the clamp.
        float angle = std::acos(engine::Mathf::Clamp(engine::Vec3::Normalized(q.velocity).y, -1.0f, 1.0f)) * engine::Mathf::Rad2Deg;
        EXPECT_LE(angle, 30.01f);
    }
    float vy = p->particles()[0].velocity.y;
    h.Step(6);
    // This refers into the live list, so it is used only before the next Emit, which drops
    // entries. Index 0 is still the same spark because none has reached its lifetime yet.
    const auto& first = p->particles()[0];
    EXPECT_NEAR(first.velocity.y, vy - 10 * 6 * GameHarness::kFrameTime, 1e-3f);
    EXPECT_LT(p->ColorOf(first).a, p->startColor.a) << "they fade";
    EXPECT_LT(p->SizeOf(first), p->startSize) << "and shrink";

    // A full burst makes room for new sparks by dropping the oldest.
    p->Emit(40);
    // 40 old and 40 new make 80, so the 30 oldest go and 10 of the first burst remain. New sparks
    // join at the back, which the age check below relies on.
    EXPECT_EQ(p->particleCount(), 50);
    EXPECT_EQ(p->particles().back().age, 0.0f);

    // Paused game time freezes them; running time ends them within their lifetime.
    engine::Time::timeScale = 0;
    Vector3 at = p->particles()[0].position;
    h.Step(30);
    EXPECT_EQ(p->particles()[0].position, at);
    // timeScale is static and stays at 0 until it is set back; without this line the sparks would
    // never age.
    engine::Time::timeScale = 1;
    // 0.7 seconds outlasts the 0.5 second lifetime even for the second burst, which was still at
    // age 0 when time stopped.
    h.StepSeconds(0.7f);
    EXPECT_EQ(p->particleCount(), 0);
}
