// The template expander over any bytes: the input, cut at each NUL byte, is
// up to four templates "T/0" to "T/3" that may name each other (and
// themselves); "T/0" is instantiated as a component would, then the scene is
// emptied again.
#include <stdlib.h>

#include <algorithm>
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
        char tmpl[] = "/tmp/galleys_fuzz_template_XXXXXX";
        static fs::path* made = new fs::path(mkdtemp(tmpl));
        fs::create_directories(*made / "T");
        engine::Resources::SetContentRoot(*made);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(*made, ec);
        });
        return made;
    }();
    static engine::Runtime runtime(true);
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    size_t from = 0;
    for (int t = 0; t < 4; ++t) {
        const size_t cut = std::min(bytes.find('\0', from), bytes.size());
        const fs::path file = root / "T" / (std::to_string(t) + ".prefab.json");
        std::error_code ec;
        if (from <= bytes.size()) std::ofstream(file, std::ios::binary) << bytes.substr(from, cut - from);
        else fs::remove(file, ec);
        from = cut + 1;
    }
    engine::SceneLoader::ClearCache();
    {
        engine::Scene scene("Fuzz");
        scene.BeginBatch();
        engine::SceneLoader::BuildTemplate(scene, "T/0", nullptr);
        scene.UnloadAll();
    }
    return 0;
}
