#pragma once
// What the behaviour tests share around engine::testing::GameHarness: harness
// options on a fixture folder, a store past its first start, a harness with
// the questions most tests ask of its scene (is this canvas on, which list
// items are shown, what does the store hold), and the gtest fixture over it.
// What only one subsystem's tests need stays with those tests.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/store/PersistentStore.h"
#include "engine/testing/GameHarness.h"
#include "engine/ui/Canvas.h"

namespace testsupport {

// A folder under tests/fixtures: the content root of a small scene set.
inline std::string FixturePath(const std::string& folder) { return std::string(GALLEYS_TEST_FIXTURES) + "/" + folder; }

// Harness options that read as what they set: Options::Fixture("ui").Size(2560, 1440).
struct Options : engine::testing::HarnessOptions {
    Options() = default;  // the game's own content
    static Options Fixture(const std::string& folder) { return Root(FixturePath(folder)); }
    static Options Root(const std::string& contentRoot) {
        Options o;
        o.contentRoot = contentRoot;
        return o;
    }
    Options& Size(int w, int h) {
        width = w;
        height = h;
        return *this;
    }
    Options& Language(const std::string& device) {
        deviceLanguage = device;
        return *this;
    }
    Options& Online(bool on) {
        online = on;
        return *this;
    }
    Options& Seed(uint32_t s) {
        seed = s;
        return *this;
    }
    Options& Store(const std::string& path) {
        storePath = path;
        return *this;
    }
};

// The pirates tutorial's progress keys, in step order.
inline constexpr const char* kTutorialKeys[] = {"ipirates_tutorial0", "ipirates_tutorial01", "ipirates_tutorial1",
                                                "ipirates_tutorial2"};

// Every step of the tutorial seen, so the game's scenes run their usual course.
inline void TutorialDone() {
    for (const char* k : kTutorialKeys) engine::PersistentStore::SetInt(k, 1);
}

// A store past its first start: `prefab` in fleet slot 1, selected, and the language chosen.
struct Played {
    std::string prefab = "goEgyptBoat1";
    std::string language = "English";
    std::string langfile = "english";
    bool emptyOtherSlots = false;  // slots 2 and 3 written as empty
    std::string gomap;             // the city last opened, when set
    bool tutorialDone = false;     // every step of the pirates tutorial seen
};

inline void PlayedStore(const Played& p = {}) {
    using engine::PersistentStore;
    PersistentStore::SetInt("prefab_id", 1);
    PersistentStore::SetString("prefab1", p.prefab);
    if (p.emptyOtherSlots) {
        PersistentStore::SetString("prefab2", "");
        PersistentStore::SetString("prefab3", "");
    }
    PersistentStore::SetString("language", p.language);
    PersistentStore::SetString("langfile", p.langfile);
    if (!p.gomap.empty()) PersistentStore::SetString("gomap", p.gomap);
    if (p.tutorialDone) TutorialDone();
}

// Every key of the store as "key|type|value" lines.
inline std::string StoreEntries() {
    std::string out;
    for (auto& e : engine::PersistentStore::Entries()) out += e.key + "|" + e.type + "|" + e.value + "\n";
    return out;
}

// A whole file as text ("" when it cannot be read).
inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Writes the file, making its folders first.
inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// True when the object at the path has a canvas and it is switched on.
inline bool CanvasOn(const engine::testing::GameHarness& h, const std::string& path) {
    engine::GameObject* go = h.Find(path);
    auto* canvas = go ? go->GetComponent<engine::Canvas>() : nullptr;
    return canvas && canvas->enabled;
}

// Names of the active children of a list's content, in order (items already
// asked to go at the end of the frame left out).
inline std::vector<std::string> Items(const engine::testing::GameHarness& h, const std::string& content) {
    std::vector<std::string> names;
    if (engine::GameObject* go = h.Find(content))
        for (engine::Transform* c : go->transform->children())
            if (c->gameObject->activeSelf() && !c->gameObject->destroyRequested()) names.push_back(c->gameObject->name);
    return names;
}

// One harness and the scene it drives.
class HarnessFixture {
public:
    explicit HarnessFixture(engine::testing::HarnessOptions o = {}) : h(std::move(o)) {}

    // Loads the scene and steps so its Starts have run.
    void Enter(const std::string& scene, int frames = 1) {
        h.LoadScene(scene);
        h.Step(frames);
    }
    // The component of the object at the path; nullptr when either is missing.
    template <class T> T* Get(const std::string& path) const {
        engine::GameObject* go = h.Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }
    bool CanvasOn(const std::string& path) const { return testsupport::CanvasOn(h, path); }
    std::vector<std::string> Items(const std::string& content) const { return testsupport::Items(h, content); }

    engine::testing::GameHarness h;
};

// The same as a gtest fixture: TEST_F bodies use `h` and these questions directly.
class HarnessTest : public ::testing::Test, public HarnessFixture {
protected:
    explicit HarnessTest(engine::testing::HarnessOptions o = {}) : HarnessFixture(std::move(o)) {}
};

}  // namespace testsupport
