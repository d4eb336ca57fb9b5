// The scene and template loader over any bytes: the input is written as a
// scene file and as a template ("Fuzz/Entry") the scene may name, beside
// the game's own templates; the objects are built and destroyed again.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path& root = *[] {
        engine::Log::SetQuiet(true);
        char tmpl[] = "/tmp/galleys_fuzz_scene_XXXXXX";
        // Kept to the very end of the run, for the clean-up at exit.
        static fs::path* made = new fs::path(mkdtemp(tmpl));
        const fs::path& dir = *made;
        fs::create_directories(dir / "Scenes");
        fs::create_directories(dir / "Fuzz");
        // The game's templates, reached through links the content root allows.
        fs::path content = fs::path(GALLEYS_SOURCE_DIR) / "content";
        for (const char* folder : {"Canvas", "StrategicMap", "SceneCity"})
            fs::create_directory_symlink(content / folder, dir / folder);
        engine::Resources::SetContentRoot(dir);
        engine::Resources::AllowLinksInto(content);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(*made, ec);  // the links only, never what they point to
        });
        return made;
    }();
    static engine::Runtime runtime(true);
    std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(root / "Scenes" / "Fuzz.scene.json", std::ios::binary) << text;
    std::ofstream(root / "Fuzz" / "Entry.prefab.json", std::ios::binary) << text;
    engine::SceneLoader::ClearCache();
    {
        engine::Scene scene("Fuzz");
        // Built as a scene load builds it, without running the components.
        scene.BeginBatch();
        engine::SceneLoader::LoadInto(scene, "Fuzz");
        scene.UnloadAll();
    }
    return 0;
}
