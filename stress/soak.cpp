// Random play across every scene: taps, drags, keys and clicks on every
// clickable object, for a number of rounds. Built with the sanitizers, any
// report ends the run; the live heap is compared between a quarter of the
// run and its end, and growth beyond a bound fails the run.
//
//   soak [--rounds N] [--seed N] [--max-growth-mb N] [--log FILE]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Selectable.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_HEAP_COUNTER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_HEAP_COUNTER 1
#endif
#ifdef SOAK_HEAP_COUNTER
#include <sanitizer/allocator_interface.h>
#endif

namespace fs = std::filesystem;
using engine::GameObject;
using engine::testing::GameHarness;

namespace {

// Bytes the program holds now: the sanitizer's live heap, else the resident set.
long long LiveBytes() {
#ifdef SOAK_HEAP_COUNTER
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4096;
#endif
}

std::vector<std::string> SceneNames() {
    std::vector<std::string> names;
    fs::path dir = fs::path(GameHarness::GameContentRoot()) / "Scenes";
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::string file = entry.path().filename().string();
        const std::string suffix = ".scene.json";
        if (file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
            names.push_back(file.substr(0, file.size() - suffix.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Everything a player could touch: UI controls and objects with colliders.
std::vector<std::string> Clickables(bool ui) {
    std::vector<std::string> paths;
    for (GameObject* go : engine::SceneManager::GetActiveScene().AllObjectsInHierarchyOrder()) {
        if (!go->activeInHierarchy()) continue;
        bool is = ui ? go->GetComponent<engine::Selectable>() != nullptr : go->GetComponent<engine::Collider>() != nullptr;
        if (is) paths.push_back(go->Path());
    }
    return paths;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 200;
    unsigned seed = 1;
    long long maxGrowthMb = 16;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i];
        if (a == "--rounds") rounds = std::atoi(argv[i + 1]);
        else if (a == "--seed") seed = static_cast<unsigned>(std::atoi(argv[i + 1]));
        else if (a == "--max-growth-mb") maxGrowthMb = std::atoll(argv[i + 1]);
        else if (a == "--log") engine::Log::SetFile(argv[i + 1]);
    }
    engine::Log::SetQuiet(true);
    long logLines = 0, scenesEntered = 0, clicks = 0;
    engine::Log::AddSink([&](engine::LogLevel, const std::string& line) {
        ++logLines;
        if (line.rfind("scene loaded: ", 0) == 0) ++scenesEntered;
    });
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto coord = [&](int extent) { return static_cast<float>(std::uniform_int_distribution<int>(-20, extent + 20)(rng)); };
    const std::vector<std::string> keys = {"Escape", "Return", "Space", "Left", "Right", "Up", "Down",
                                           "A", "D", "W", "S", "F1", "Backspace", "Tab"};

    engine::testing::HarnessOptions options;
    options.seed = seed;
    GameHarness h(options);
    const std::vector<std::string> scenes = SceneNames();
    const int perPass = static_cast<int>(scenes.size());
    long long baseline = -1;
    // Caches (pictures, glyphs, templates) fill during the first passes; after
    // a quarter of the run, at least two passes, the live heap must hold still.
    const int warm = std::max(2, rounds / 4 / perPass) * perPass;
    long actions = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string& scene = scenes[round % perPass];
        h.LoadScene(scene);
        h.Step(2);
        if (round == warm) baseline = LiveBytes();
        for (int action = 0; action < 40; ++action, ++actions) {
            switch (pick(6)) {
                case 0: h.Tap(coord(1280), coord(720)); break;
                case 1: h.Drag(coord(1280), coord(720), coord(1280), coord(720), 1 + pick(8)); break;
                case 2: h.Key(keys[static_cast<size_t>(pick(static_cast<int>(keys.size())))]); break;
                case 3: {
                    // Hidden or disabled controls refuse the click; try a few.
                    auto ui = Clickables(true);
                    for (int tries = 0; tries < 6 && !ui.empty(); ++tries)
                        if (h.Click(ui[static_cast<size_t>(pick(static_cast<int>(ui.size())))])) {
                            ++clicks;
                            break;
                        }
                    break;
                }
                case 4: {
                    auto bodies = Clickables(false);
                    if (!bodies.empty() && h.TapObject(bodies[static_cast<size_t>(pick(static_cast<int>(bodies.size())))]))
                        ++clicks;
                    break;
                }
                default: h.Step(1 + pick(30)); break;
            }
        }
    }
    // Measured where the baseline was: the first scene, freshly loaded.
    h.LoadScene(scenes[0]);
    h.Step(2);
    long long end = LiveBytes();
    std::printf("soak: %d rounds over %d scenes, %ld actions (%ld clicks and taps on objects), %ld scene loads, "
                "%ld log lines\n",
                rounds, perPass, actions, clicks, scenesEntered, logLines);
    if (baseline < 0) {
        std::printf("soak: too few rounds to compare memory (needs %d)\n", warm + 1);
        return 0;
    }
    long long growth = end - baseline;
    std::printf("soak: live memory %.1f MB after %d rounds, %.1f MB at the end (growth %.1f MB, bound %lld MB)\n",
                baseline / 1048576.0, warm, end / 1048576.0, growth / 1048576.0, maxGrowthMb);
    if (growth > maxGrowthMb * 1048576) {
        std::printf("soak: memory grew beyond the bound\n");
        return 1;
    }
    return 0;
}
