#pragma once
// The battle sea: a Phillips-spectrum wave field evaluated by FFT on a pool
// worker, drawn by a grid of tiles that share one mesh. The main thread only
// uploads finished results and queues the next evaluation.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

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

    void Deserialize(const engine::Settings& s) override;
    void Start() override;
    void Update() override;

    // What start-up built; empty before the component has started.
    const std::shared_ptr<engine::Mesh>& mesh() const { return m_mesh; }
    const std::vector<engine::GameObject*>& oceanGrid() const { return m_oceanGrid; }
    const std::shared_ptr<engine::Material>& material() const { return m_material; }
    const std::shared_ptr<engine::Texture>& fresnelLookUp() const { return m_fresnelLookUp; }
    // The sea time (seconds) of the surface now in the mesh; negative while it is the flat start.
    float shownTime() const { return m_shownTime; }
    // True while an evaluation runs on the worker.
    bool evaluating() const { return !m_handOver.done(); }

    // The shader the sea materials use.
    static constexpr const char* kShaderName = "Ocean/Water";

private:
    void CreateTiles();
    void CreateFresnelLookUp();
    std::vector<engine::Material*> SurroundingMaterials();
    void DressSurroundings();
    void FollowSky();

    // Shared with the evaluation in flight, which may outlive this component.
    std::shared_ptr<OceanSimulation> m_sim;
    EvaluationHandOver m_handOver;
    std::shared_ptr<engine::Mesh> m_mesh;
    std::shared_ptr<engine::Material> m_material;  // this ocean's copy of m_mat
    std::shared_ptr<engine::Texture> m_fresnelLookUp;
    std::vector<engine::GameObject*> m_oceanGrid;
    float m_shownTime = -1.0f;
    float m_evaluatingTime = -1.0f;
    std::string m_skySeen;
    bool m_skyChecked = false;
};

}  // namespace PhillipsOcean
