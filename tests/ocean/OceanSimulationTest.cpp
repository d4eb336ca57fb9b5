/*
 * Checks the ocean simulation from its start-up tables to the evaluated surface. The wave tests
 * call Started, which fills the public settings, runs Start and returns a simulation whose
 * vertices and normals EvaluateWavesFFT then overwrites for a given time. Expected values come
 * from replayed random draws, from properties of the sea such as its period, or from a plain
 * evaluation of the same tables. That last comparison is repeated per instruction set, a setting
 * kept outside the simulation object and put back after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <tuple>

#include "engine/core/Log.h"
#include "ocean/OceanSimulation.h"
#include "ocean/WaveKernels.h"
#include "tests/ocean/OceanReference.h"

using PhillipsOcean::OceanSimulation;
using PhillipsOcean::SimdLevel;
using oceantest::TestRandom;

namespace {

struct Settings {
    int N = 64;
    float length = 64;
    float amp = 0.0002f;
    glm::vec2 wind{32, 32};
};

// The settings go in before Start, which builds its tables from them. Start may also correct them:
// a size of 48 comes back as 64, so read sizes from the returned simulation, not from s.
OceanSimulation Started(const Settings& s, TestRandom& random) {
    OceanSimulation sim;
    sim.N = s.N;
    sim.m_length = s.length;
    sim.m_waveAmp = s.amp;
    sim.m_windSpeed = s.wind;
    sim.Start(random);
    return sim;
}

OceanSimulation Started(const Settings& s) {
    TestRandom random;
    return Started(s, random);
}

// Height is y alone, and an empty list gives 0. A NaN height is passed over because m < NaN is
// false, so finiteness needs its own check with AllFinite.
float MaxAbsHeight(const std::vector<glm::vec3>& v) {
    float m = 0;
    for (auto& p : v) m = std::max(m, std::abs(p.y));
    return m;
}

bool AllFinite(const std::vector<glm::vec3>& v) {
    for (auto& p : v)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    return true;
}

// Largest difference of displacements (vertex - rest) and heights, and of normals.
struct Diff {
    float surface = 0, normal = 0;
};
// The results are the largest differences on a single axis, not vector lengths. The loop runs over
// v, so the other lists must be at least as long.
Diff Compare(const OceanSimulation& sim, const std::vector<glm::vec3>& v, const std::vector<glm::vec3>& n,
             const oceantest::Surface& ref) {
    Diff d;
    for (size_t i = 0; i < v.size(); ++i) {
        const glm::vec3 a = v[i] - sim.m_position[i], b = ref.vertices[i] - sim.m_position[i];
        d.surface = std::max({d.surface, std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
        const glm::vec3 e = glm::abs(n[i] - ref.normals[i]);
        d.normal = std::max({d.normal, e.x, e.y, e.z});
    }
    return d;
}

}  // namespace

TEST(OceanSimulationTest, StartDrawsTheSpectrumInOrderAfterSeedingWithZero) {
    TestRandom random;
    OceanSimulation sim = Started(Settings{16, 40, 0.0003f, {12, -5}}, random);
    EXPECT_EQ(random.seeds, 1);
    ASSERT_EQ(sim.Nplus1, 17);
    ASSERT_EQ(sim.m_spectrum.size(), 17u * 17);

    TestRandom again;
    again.Seed(0);
    for (int m = 0; m <= 16; ++m)
        for (int n = 0; n <= 16; ++n) {
            const int i = n + m * 17;
            // Both calls consume draws, so h0 before h1, with n running inside m, has to match the
            // order in Start; a swap would shift the values that follow.
            const glm::vec2 h0 = sim.GetSpectrum(n, m, again);
            glm::vec2 h1 = sim.GetSpectrum(-n, -m, again);
            h1.y = -h1.y;
            ASSERT_EQ(sim.m_spectrum[i], h0) << n << "," << m;
            ASSERT_EQ(sim.m_spectrum_conj[i], h1) << n << "," << m;
            ASSERT_EQ(sim.m_dispersionTable[i], sim.Dispersion(n, m));
            ASSERT_EQ(sim.m_position[i], glm::vec3(n * 40.0f / 16, 0, m * 40.0f / 16));
            // Before any evaluation the sea is flat.
            ASSERT_EQ(sim.m_vertices[i], sim.m_position[i]);
            ASSERT_EQ(sim.m_normals[i], glm::vec3(0, 1, 0));
        }
    EXPECT_EQ(random.draws, again.draws);
    // k = 0 at n' = m' = N/2: no amplitude drawn into the spectrum.
    EXPECT_EQ(sim.PhillipsSpectrum(8, 8), 0.0f);
    EXPECT_EQ(sim.m_spectrum[8 + 8 * 17], glm::vec2(0, 0));
    EXPECT_EQ(sim.m_dispersionTable[8 + 8 * 17], 0.0f);
}

TEST(OceanSimulationTest, PhillipsSpectrumUsesTheSixthPowerOfWindAlignment) {
    OceanSimulation sim = Started(Settings{16, 64, 0.0002f, {10, 0}});
    // (12, 8) has k along +x; (8, 12) along +z, across the wind.
    const float along = sim.PhillipsSpectrum(12, 8);
    EXPECT_GT(along, 0.0f);
    EXPECT_FLOAT_EQ(sim.PhillipsSpectrum(4, 8), along);  // against the wind: (-1)^6
    EXPECT_EQ(sim.PhillipsSpectrum(8, 12), 0.0f);
    // 45 degrees off the wind: alignment cos(45)^6 = 1/8 of the same wave under a wind of the same
    // speed blowing along it (a square would give 1/2).
    OceanSimulation diagonal = Started(Settings{16, 64, 0.0002f, {10 / std::sqrt(2.0f), 10 / std::sqrt(2.0f)}});
    const float aligned = diagonal.PhillipsSpectrum(12, 12);
    ASSERT_GT(aligned, 0.0f);
    EXPECT_NEAR(sim.PhillipsSpectrum(12, 12) / aligned, 0.125f, 1e-5f);
}

TEST(OceanSimulationTest, EveryFrequencyIsAMultipleOfTheBaseFrequency) {
    OceanSimulation sim = Started(Settings{32, 64, 0.0002f, {32, 32}});
    // One step is 2 pi / 200, about 0.0314. With each frequency a whole number k of steps, a wave
    // turns exactly k times in 200 seconds, and the sea as a whole repeats.
    const float w0 = 2.0f * 3.14159265f / 200.0f;
    for (float w : sim.m_dispersionTable) {
        const float steps = w / w0;
        ASSERT_NEAR(steps, std::round(steps), 1e-3f);
    }
}

// The suite below takes its range from the length of this table, so a new row is run without
// further edits. Rows reach down to grids of 1 and 2. Each pair of N and whole-number length has
// to be unique, because the test names are made from it.
const Settings kConfigs[] = {
    {64, 64, 0.0002f, {32, 32}},
    {16, 64, 0.0002f, {32, 32}},
    {128, 100, 0.0005f, {10, -3}},
    {32, 20, 0.0002f, {0, 5}},
    {4, 64, 0.0002f, {32, 32}},
    {2, 64, 0.0002f, {32, 32}},
    {1, 64, 0.0002f, {32, 32}},
    {8, 64, 0.0002f, {32, 32}},
    {256, 64, 0.0002f, {32, 32}},
    {512, 128, 0.0002f, {-20, 32}},
};

// "Avx2_N128_L100": instruction set, grid size and sea length of the config.
std::string ConfigName(const ::testing::TestParamInfo<std::tuple<SimdLevel, int>>& info) {
    const Settings& s = kConfigs[std::get<1>(info.param)];
    return oceantest::SimdName(std::get<0>(info.param)) + "_N" + std::to_string(s.N) + "_L" +
           std::to_string(static_cast<int>(s.length));
}

// The level is set before the test body calls Started, so both the start-up and the evaluation run
// under it.
class OceanFastVsReference : public ::testing::TestWithParam<std::tuple<SimdLevel, int>> {
protected:
    void SetUp() override { PhillipsOcean::SetSimdLevel(std::get<0>(GetParam())); }
    // The level is not held by the simulation, so without this the last one tested would carry
    // over into later tests in the same process.
    void TearDown() override { PhillipsOcean::SetSimdLevel(PhillipsOcean::BestSimdLevel()); }
};

TEST_P(OceanFastVsReference, VerticesAndNormalsMatchThePlainEvaluation) {
    const Settings& s = kConfigs[std::get<1>(GetParam())];
    OceanSimulation sim = Started(s);
    for (float t : {0.0f, 1.7f, 1000.25f}) {
        sim.EvaluateWavesFFT(t);
        ASSERT_TRUE(AllFinite(sim.m_vertices));
        ASSERT_TRUE(AllFinite(sim.m_normals));
        // The reference reads the spectrum, dispersion table and rest positions of this same
        // simulation, so only the evaluation is compared here; a wrong table would pass unnoticed.
        const oceantest::Surface ref = oceantest::ReferenceEvaluate(sim, t);
        const float scale = std::max(MaxAbsHeight(ref.vertices), 1e-3f);
        const Diff d = Compare(sim, sim.m_vertices, sim.m_normals, ref);
        // The allowed error grows with the waves: a height scale of 2 gives 2e-5 * 2 + 1e-5 =
        // 5e-5. The fixed part keeps a nearly flat sea from needing exact equality.
        EXPECT_LE(d.surface, 2e-5f * scale + 1e-5f) << "N=" << s.N << " t=" << t << " height scale " << scale;
        EXPECT_LE(d.normal, 2e-5f) << "N=" << s.N << " t=" << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Configs, OceanFastVsReference,
                         ::testing::Combine(::testing::Values(SimdLevel::Baseline, SimdLevel::Avx2, SimdLevel::Avx512),
                                            ::testing::Range(0, static_cast<int>(std::size(kConfigs)))),
                         ConfigName);

TEST(OceanSimulationTest, SeaRepeatsEvery200Seconds) {
    OceanSimulation sim = Started(Settings{});
    sim.EvaluateWavesFFT(10.0f);
    const std::vector<glm::vec3> first = sim.m_vertices, firstNormals = sim.m_normals;
    const float scale = MaxAbsHeight(first);
    // A flat sea would repeat trivially, so first make sure there are waves.
    ASSERT_GT(scale, 0.1f);

    sim.EvaluateWavesFFT(210.0f);
    float diff = 0, normalDiff = 0;
    for (size_t i = 0; i < first.size(); ++i) {
        const glm::vec3 d = glm::abs(sim.m_vertices[i] - first[i]), e = glm::abs(sim.m_normals[i] - firstNormals[i]);
        diff = std::max({diff, d.x, d.y, d.z});
        normalDiff = std::max({normalDiff, e.x, e.y, e.z});
    }
    // Only the rounding of w * t in float separates the two.
    EXPECT_LE(diff, 2e-3f * scale);
    EXPECT_LE(normalDiff, 2e-3f);

    // Over 100 seconds a frequency of k steps turns by k * pi, so waves with odd k change sign
    // while those with even k return.
    sim.EvaluateWavesFFT(110.0f);  // half a period is a different sea
    float half = 0;
    for (size_t i = 0; i < first.size(); ++i) half = std::max(half, std::abs(sim.m_vertices[i].y - first[i].y));
    EXPECT_GT(half, 0.1f * scale);
}

TEST(OceanSimulationTest, FarRowAndColumnRepeatTheNearOnesShiftedByTheLength) {
    OceanSimulation sim = Started(Settings{32, 48, 0.0002f, {20, 7}});
    sim.EvaluateWavesFFT(3.0f);
    const int N = sim.N, P = sim.Nplus1;
    ASSERT_GT(MaxAbsHeight(sim.m_vertices), 0.01f);
    for (int m = 0; m <= N; ++m) {
        const glm::vec3 near = sim.m_vertices[m * P], far = sim.m_vertices[N + m * P];
        // x has the length added and may round, hence the looser check; the other values must be
        // equal, so that tiles set one length apart meet without a crack.
        EXPECT_FLOAT_EQ(far.x, near.x + 48.0f) << m;
        EXPECT_EQ(far.y, near.y) << m;
        EXPECT_EQ(far.z, near.z) << m;
        EXPECT_EQ(sim.m_normals[N + m * P], sim.m_normals[m * P]) << m;
    }
    for (int n = 0; n <= N; ++n) {
        const glm::vec3 near = sim.m_vertices[n], far = sim.m_vertices[n + N * P];
        EXPECT_EQ(far.x, near.x) << n;
        EXPECT_EQ(far.y, near.y) << n;
        EXPECT_FLOAT_EQ(far.z, near.z + 48.0f) << n;
        EXPECT_EQ(sim.m_normals[n + N * P], sim.m_normals[n]) << n;
    }
}

TEST(OceanSimulationTest, SizeThatIsNotAPowerOfTwoIsRaisedForTheWholeOcean) {
    engine::LogCapture log;
    OceanSimulation sim = Started(Settings{48, 64, 0.0002f, {32, 32}});
    EXPECT_EQ(log.Count("Fourier grid size must be pow2 number, changing to nearest pow2 number"), 1);
    EXPECT_EQ(sim.N, 64);
    EXPECT_EQ(sim.Nplus1, 65);
    EXPECT_EQ(sim.m_vertices.size(), 65u * 65);
    EXPECT_EQ(sim.m_heightBuffer.size(), 2u * 64 * 64);
    sim.EvaluateWavesFFT(1.0f);
    EXPECT_TRUE(AllFinite(sim.m_vertices));
    // The spacing must follow the raised size too: 64 steps of 64 / 64 reach exactly one length,
    // while steps of 64 / 48 would overshoot to about 85.
    EXPECT_EQ(sim.m_vertices[64].x, sim.m_vertices[0].x + 64.0f);
}

TEST(OceanSimulationTest, CalmOrBrokenSettingsGiveAFiniteSea) {
    {
        // No wind has no direction: a flat, calm sea rather than NaN.
        OceanSimulation sim = Started(Settings{16, 64, 0.0002f, {0, 0}});
        EXPECT_EQ(sim.m_windDirection, glm::vec2(0, 0));
        sim.EvaluateWavesFFT(5.0f);
        ASSERT_TRUE(AllFinite(sim.m_vertices));
        ASSERT_TRUE(AllFinite(sim.m_normals));
        EXPECT_EQ(MaxAbsHeight(sim.m_vertices), 0.0f);
    }
    // NaN needs its own case because it compares false with everything: a check for length <= 0
    // alone would let it through.
    for (float length : {0.0f, -5.0f, NAN}) {
        engine::LogCapture log;
        OceanSimulation sim = Started(Settings{16, length, 0.0002f, {32, 32}});
        EXPECT_EQ(log.Count("Ocean length must be a positive number, using 64"), 1);
        EXPECT_EQ(sim.m_length, 64.0f);
        sim.EvaluateWavesFFT(5.0f);
        EXPECT_TRUE(AllFinite(sim.m_vertices));
    }
}

TEST(OceanSimulationTest, TilesAreNamedByIndexAndLaidOutAroundTheOrigin) {
    OceanSimulation sim;  // defaults: 2 x 2 tiles of 64
    const std::vector<PhillipsOcean::OceanTile> tiles = sim.Tiles();
    ASSERT_EQ(tiles.size(), 4u);
    // Tiles come with x outside and z inside, but the name counts x + z * m_numGridsX: the second
    // tile has x = 0, z = 1 and so is grid 2.
    const char* names[] = {"Ocean grid 0", "Ocean grid 2", "Ocean grid 1", "Ocean grid 3"};
    const glm::vec3 positions[] = {{-64, 0, -64}, {-64, 0, 0}, {0, 0, -64}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tiles[i].name, names[i]);
        EXPECT_EQ(tiles[i].position, positions[i]) << names[i];
    }
    sim.m_numGridsX = 3;
    sim.m_numGridsZ = 1;
    sim.m_length = 10;
    const std::vector<PhillipsOcean::OceanTile> row = sim.Tiles();
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[2].name, "Ocean grid 2");
    // The row is centred on the origin: x = 2 * 10 - 3 * 10 / 2 = 5 and z = 0 - 10 / 2 = -5.
    EXPECT_EQ(row[2].position, glm::vec3(5, 0, -5));
}

TEST(OceanSimulationTest, MeshGridWithTwoTrianglesPerCell) {
    // The argument counts vertices per side, not cells. Vertex 5 = 2 + 1 * 3 is x = 2 in row 1,
    // and its uv divides by the 2 cells: (2 / 2, 1 / 2).
    const PhillipsOcean::MeshData mesh = OceanSimulation::MakeMesh(3);
    ASSERT_EQ(mesh.vertices.size(), 9u);
    EXPECT_EQ(mesh.vertices[5], glm::vec3(2, 0, 1));
    EXPECT_EQ(mesh.uv[5], glm::vec2(1.0f, 0.5f));
    EXPECT_EQ(mesh.normals[5], glm::vec3(0, 1, 0));
    // With i = x + y * 3, a cell gives i, i + 3, i + 1 and i + 3, i + 4, i + 1, both turning the
    // same way so that they face the same side.
    const std::vector<int> expected = {0, 3, 1, 3, 4, 1,  // x = 0, y = 0
                                       3, 6, 4, 6, 7, 4,  // x = 0, y = 1
                                       1, 4, 2, 4, 5, 2,  // x = 1, y = 0
                                       4, 7, 5, 7, 8, 5};
    EXPECT_EQ(mesh.triangles, expected);
}

TEST(OceanSimulationTest, FresnelTableFromGrazingToNormalIncidence) {
    OceanSimulation sim;
    sim.CreateFresnelLookUp();
    ASSERT_EQ(sim.m_fresnelLookUp.size(), 512u);
    EXPECT_EQ(sim.m_fresnelLookUp[511], 0.021111844f);
    EXPECT_NEAR(sim.m_fresnelLookUp[0], 1.0f, 1e-6f);
    for (int i = 1; i < 511; ++i) {
        ASSERT_LT(sim.m_fresnelLookUp[i], sim.m_fresnelLookUp[i - 1]) << i;  // less reflection towards the normal
        ASSERT_GT(sim.m_fresnelLookUp[i], 0.02f) << i;
    }
    const std::vector<uint8_t> alpha = sim.FresnelLookUpAlpha();
    ASSERT_EQ(alpha.size(), 512u);
    EXPECT_EQ(alpha[0], 255);
    EXPECT_EQ(alpha[511], 5);
}
