#include "ocean/Ocean.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"
#include "engine/time/Time.h"
#include "ocean/EngineRandom.h"

namespace PhillipsOcean {

REGISTER_COMPONENT(Ocean);

namespace {

// Every frequency is a multiple of 2 pi / 200, so the sea repeats every 200 s;
// wrapping the clock keeps the phases exact in a long session.
constexpr double kSeaPeriod = 200.0;

}  // namespace

Ocean::Ocean()
    : m_handOver([](EvaluationHandOver::Job job) { engine::WorkerPool::QueueUserWorkItem(std::move(job)); }) {}

void Ocean::Deserialize(const engine::Settings& s) {
    s.Read("m_mat", m_mat);
    s.Read("m_numGridsX", m_numGridsX);
    s.Read("m_numGridsZ", m_numGridsZ);
    s.Read("N", N);
    s.Read("m_length", m_length);
    s.Read("m_waveAmp", m_waveAmp);
    s.Read("m_windSpeed", m_windSpeed);
}

void Ocean::Start() {
    auto sim = std::make_shared<OceanSimulation>();
    sim->m_numGridsX = m_numGridsX;
    sim->m_numGridsZ = m_numGridsZ;
    sim->N = N;
    sim->m_length = m_length;
    sim->m_waveAmp = m_waveAmp;
    sim->m_windSpeed = m_windSpeed;
    EngineRandom random;
    sim->Start(random);
    // The simulation may have corrected the grid size or the length.
    N = sim->N;
    m_length = sim->m_length;

    const MeshData grid = OceanSimulation::MakeMesh(sim->Nplus1);
    m_mesh = std::make_shared<engine::Mesh>();
    m_mesh->name = "Ocean";
    m_mesh->SetVertices(sim->m_position);
    m_mesh->SetNormals(sim->m_normals);
    m_mesh->SetUV(grid.uv);
    m_mesh->SetTriangles(grid.triangles);
    m_mesh->RecalculateBounds();

    if (m_mat.empty()) {
        engine::Log::Warning("Ocean on \"" + gameObject->name + "\" has no material; the sea is drawn plain");
    } else if (auto shared = engine::Material::Load(m_mat)) {
        // Our own copy: the Fresnel table and the sky colours belong to this sea.
        m_material = shared->Clone();
    }
    m_sim = std::move(sim);
    CreateTiles();
    CreateFresnelLookUp();
    DressSurroundings();
}

void Ocean::CreateTiles() {
    // Made i outer, j inner; kept at index i + m_numGridsX * j.
    const std::vector<OceanTile> tiles = m_sim->Tiles();
    m_oceanGrid.assign(tiles.size(), nullptr);
    for (size_t k = 0; k < tiles.size(); ++k) {
        const int i = static_cast<int>(k) / m_numGridsZ, j = static_cast<int>(k) % m_numGridsZ;
        engine::GameObject* go = engine::CreateGameObject(tiles[k].name);
        go->AddComponent<engine::MeshFilter>()->mesh = m_mesh;
        go->AddComponent<engine::MeshRenderer>()->sharedMaterial = m_material;
        go->transform->SetPosition(tiles[k].position);
        go->transform->SetParent(transform(), true);
        m_oceanGrid[i + m_numGridsX * j] = go;
    }
}

void Ocean::CreateFresnelLookUp() {
    m_fresnelLookUp = std::make_shared<engine::Texture>(OceanSimulation::kFresnelSize, 1, engine::TextureFormat::R8);
    m_fresnelLookUp->name = "FresnelLookUp";
    m_fresnelLookUp->filterMode = engine::FilterMode::Bilinear;
    m_fresnelLookUp->wrapMode = engine::WrapMode::Clamp;
    m_fresnelLookUp->pixels = m_sim->FresnelLookUpAlpha();
    m_fresnelLookUp->Apply();
    if (m_material) m_material->SetTexture("_FresnelLookUp", m_fresnelLookUp);
}

std::vector<engine::Material*> Ocean::SurroundingMaterials() {
    std::vector<engine::Material*> out;
    for (engine::MeshRenderer* r : gameObject->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (!r->sharedMaterial || r->sharedMaterial == m_material || r->sharedMaterial->shader != kShaderName)
            continue;
        out.push_back(r->material());
    }
    return out;
}

// Other water under this object (a far sea around the tiles) gets the same
// Fresnel table; every sea material learns the rectangle the tiles cover.
void Ocean::DressSurroundings() {
    const float halfX = m_length * static_cast<float>(m_numGridsX) * 0.5f;
    const float halfZ = m_length * static_cast<float>(m_numGridsZ) * 0.5f;
    const engine::Vector4 area(-halfX, -halfZ, halfX, halfZ);
    if (m_material) m_material->SetVector("_SeaArea", area);
    for (engine::Material* m : SurroundingMaterials()) {
        m->SetTexture("_FresnelLookUp", m_fresnelLookUp);
        m->SetVector("_SeaArea", area);
    }
}

void Ocean::Update() {
    if (!m_sim) return;
    FollowSky();
    const float t = static_cast<float>(std::fmod(engine::Time::realtimeSinceStartup, kSeaPeriod));
    m_handOver.Update(
        [this, t] {
            m_mesh->SetVertices(m_sim->m_vertices);
            m_mesh->SetNormals(m_sim->m_normals);
            m_mesh->RecalculateBounds();
            m_shownTime = m_evaluatingTime;
            m_evaluatingTime = t;
        },
        [sim = m_sim, t] { sim->EvaluateWavesFFT(t); });
}

// The water reflects the sky the camera shows: the colours of a gradient sky
// go into the tiles' material and every other sea material under this object.
void Ocean::FollowSky() {
    engine::Camera* cam = engine::Camera::main();
    const std::string sky = cam ? cam->skyMaterial : std::string();
    if (m_skyChecked && sky == m_skySeen) return;
    m_skyChecked = true;
    m_skySeen = sky;
    if (sky.empty()) return;
    auto skyMat = engine::Material::Load(sky);
    if (!skyMat || !skyMat->HasProperty("_HorizonColor") || !skyMat->HasProperty("_TopColor")) return;
    auto apply = [&](engine::Material& m) {
        m.SetColor("_SkyColor", skyMat->GetColor("_TopColor"));
        m.SetColor("_HorizonColor", skyMat->GetColor("_HorizonColor"));
        if (skyMat->HasProperty("_Exponent")) m.SetFloat("_SkyExponent", skyMat->GetFloat("_Exponent"));
    };
    if (m_material) apply(*m_material);
    for (engine::Material* m : SurroundingMaterials()) apply(*m);
}

}  // namespace PhillipsOcean
