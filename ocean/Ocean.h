#pragma once
// The battle sea: a Phillips-spectrum wave field evaluated by FFT on a pool
// worker, drawn by a grid of tiles that share one mesh. The main thread only
// uploads finished results and queues the next evaluation.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "ocean/EvaluationHandOver.h"
#include "ocean/OceanSimulation.h"

namespace engine {
class Material;
class Mesh;
class Texture;
}  // namespace engine

namespace PhillipsOcean {

class Ocean : public engine::Component {
public:
    Ocean();

    // Settings (scene or template entry), with the defaults used when it sets nothing.
    std::string m_mat;  // material resource path of every tile
    int m_numGridsX = 2;
    int m_numGridsZ = 2;
    int N = 64;
    float m_length = 64;
    float m_waveAmp = 0.0002f;
    glm::vec2 m_windSpeed{32, 32};
    // Battle seas move their tiles by whole tiles to stay under the main
    // camera's view (the field repeats every tile, so nothing jumps).
    bool followView = false;

    void Deserialize(const engine::Settings& s) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // What start-up built; empty before the component has started.
    const std::shared_ptr<engine::Mesh>& mesh() const { return m_mesh; }
    const std::vector<engine::GameObject*>& oceanGrid() const { return m_oceanGrid; }
    const std::shared_ptr<engine::Material>& material() const { return m_material; }
    const std::shared_ptr<engine::Texture>& fresnelLookUp() const { return m_fresnelLookUp; }
    // The sea time (seconds) of the surface now in the mesh; negative while it is the flat start.
    float shownTime() const { return m_shownTime; }
    // True while an evaluation runs on the worker.
    bool evaluating() const { return !m_handOver.done(); }
    // World height of the surface now shown at world (x, z): the evaluated
    // field (repeating every m_length), calmed towards the tiles' border as
    // the shader calms it; the calm sea level where no wave is drawn.
    float SurfaceHeight(float x, float z) const;
    // The height of the calm sea (the tiles' own).
    float seaLevel() const;
    // The sea of the active scene that has started (nullptr when there is none).
    static const Ocean* Active();

    // The shader the sea materials use.
    static constexpr const char* kShaderName = "Ocean/Water";

private:
    void CreateTiles();
    void CreateFresnelLookUp();
    std::vector<engine::Material*> SurroundingMaterials();
    void DressSurroundings();
    void FollowSky();
    void FollowCamera();
    void SetSeaArea();

    // Shared with the evaluation in flight, which may outlive this component.
    std::shared_ptr<OceanSimulation> m_sim;
    EvaluationHandOver m_handOver;
    std::shared_ptr<engine::Mesh> m_mesh;
    std::shared_ptr<engine::Material> m_material;  // this ocean's copy of m_mat
    std::shared_ptr<engine::Texture> m_fresnelLookUp;
    std::vector<engine::GameObject*> m_oceanGrid;
    std::vector<engine::Vector3> m_tileHome;  // where start-up put each tile
    std::vector<float> m_shownHeights;  // heights of the mesh now shown, (N + 1)^2
    engine::Vector3 m_gridShift{0, 0, 0};  // whole tiles the grid has moved to stay under the view
    float m_shownTime = -1.0f;
    float m_evaluatingTime = -1.0f;
    std::string m_skySeen;
    bool m_skyChecked = false;
};

}  // namespace PhillipsOcean
