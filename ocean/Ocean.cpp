#include "ocean/Ocean.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/WorkerPool.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"
#include "engine/time/Time.h"
#include "ocean/SeaRandom.h"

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
    s.Read("followView", followView);
}

namespace {
const Ocean* g_active = nullptr;
}

const Ocean* Ocean::Active() { return g_active; }

void Ocean::Start() {
    auto sim = std::make_shared<OceanSimulation>();
    sim->m_numGridsX = m_numGridsX;
    sim->m_numGridsZ = m_numGridsZ;
    sim->N = N;
    sim->m_length = m_length;
    sim->m_waveAmp = m_waveAmp;
    sim->m_windSpeed = m_windSpeed;
    SeaRandom random;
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
    g_active = this;
}

void Ocean::OnDestroy() {
    if (g_active == this) g_active = nullptr;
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
        m_tileHome.push_back(tiles[k].position);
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
    for (engine::Material* m : SurroundingMaterials()) m->SetTexture("_FresnelLookUp", m_fresnelLookUp);
    SetSeaArea();
}

void Ocean::SetSeaArea() {
    const float halfX = m_length * static_cast<float>(m_numGridsX) * 0.5f;
    const float halfZ = m_length * static_cast<float>(m_numGridsZ) * 0.5f;
    // The tiles stand around the world's origin, wherever the ocean's own object is.
    const engine::Vector3 c = m_gridShift;
    const engine::Vector4 area(c.x - halfX, c.z - halfZ, c.x + halfX, c.z + halfZ);
    if (m_material) m_material->SetVector("_SeaArea", area);
    for (engine::Material* m : SurroundingMaterials()) m->SetVector("_SeaArea", area);
}

// The tiles stand centred on the water ahead of the camera, moved by whole
// tiles only: the repeating field looks the same, and the calm border of the
// tiled sea stays out beyond the ships.
void Ocean::FollowCamera() {
    engine::Camera* cam = engine::Camera::main();
    if (!followView || !cam || m_length <= 0) return;
    engine::Transform* t = cam->transform();
    engine::Vector3 ahead = t->forward();
    ahead.y = 0;
    const float len = std::sqrt(ahead.x * ahead.x + ahead.z * ahead.z);
    if (len > 1e-4f) ahead *= (m_length * 0.5f) / len;
    const engine::Vector3 look = t->position() + ahead;
    const engine::Vector3 shift(std::round(look.x / m_length) * m_length, 0, std::round(look.z / m_length) * m_length);
    if (shift == m_gridShift) return;
    m_gridShift = shift;
    for (size_t k = 0; k < m_oceanGrid.size() && k < m_tileHome.size(); ++k)
        if (m_oceanGrid[k]) m_oceanGrid[k]->transform->SetPosition(m_tileHome[k] + shift);
    SetSeaArea();
}

float Ocean::seaLevel() const { return m_tileHome.empty() ? 0.0f : m_tileHome.front().y; }

float Ocean::SurfaceHeight(float x, float z) const {
    const float level = seaLevel();
    const int n1 = m_sim ? m_sim->Nplus1 : 0;
    if (n1 < 2 || m_shownHeights.size() != static_cast<size_t>(n1) * n1 || m_length <= 0) return level;
    const float halfX = m_length * static_cast<float>(m_numGridsX) * 0.5f;
    const float halfZ = m_length * static_cast<float>(m_numGridsZ) * 0.5f;
    // Tile-local coordinates; every tile shows the same patch.
    auto wrap = [this](float v) {
        float r = std::fmod(v, m_length);
        return r < 0 ? r + m_length : r;
    };
    const float cells = static_cast<float>(n1 - 1);
    const float u = wrap(x + halfX) / m_length * cells, v = wrap(z + halfZ) / m_length * cells;
    const int i = std::min(static_cast<int>(u), n1 - 2), j = std::min(static_cast<int>(v), n1 - 2);
    const float fu = u - static_cast<float>(i), fv = v - static_cast<float>(j);
    auto at = [&](int a, int b) { return m_shownHeights[static_cast<size_t>(a + b * n1)]; };
    const float h = (at(i, j) * (1 - fu) + at(i + 1, j) * fu) * (1 - fv) + (at(i, j + 1) * (1 - fu) + at(i + 1, j + 1) * fu) * fv;
    // The shader's calming towards the border of the tiles.
    float fade = 1.0f;
    const float edge = m_material ? m_material->GetFloat("_EdgeFade") : 0.0f;
    if (edge > 0) {
        const engine::Vector3 c = m_gridShift;
        const float inside = std::min(std::min(x - (c.x - halfX), (c.x + halfX) - x), std::min(z - (c.z - halfZ), (c.z + halfZ) - z));
        const float s = std::clamp(inside / edge, 0.0f, 1.0f);
        fade = s * s * (3 - 2 * s);
    }
    return level + h * fade;
}

void Ocean::Update() {
    if (!m_sim) return;
    FollowSky();
    FollowCamera();
    const float t = static_cast<float>(std::fmod(engine::Time::realtimeSinceStartup, kSeaPeriod));
    // Hulls ride the heights shown: on the fixed clock the last evaluation always
    // lands in the next frame, so a scripted battle replays exactly.
    if (engine::Time::fixedStep) m_handOver.Wait();
    m_handOver.Update(
        [this, t] {
            m_mesh->SetVertices(m_sim->m_vertices);
            m_mesh->SetNormals(m_sim->m_normals);
            m_mesh->RecalculateBounds();
            m_shownHeights.resize(m_sim->m_vertices.size());
            for (size_t k = 0; k < m_shownHeights.size(); ++k) m_shownHeights[k] = m_sim->m_vertices[k].y;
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
