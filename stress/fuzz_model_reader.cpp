// The model reader over any bytes, as a binary glTF and as a glTF document:
// the input is written as "Models/Fuzz.glb", read, then as "Models/Fuzz.gltf"
// (beside a small buffer "tri.bin" it may name), read again. Every file the
// check lets through goes on to Assimp.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Model.h"
#include "engine/resources/Resources.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path& root = *[] {
        engine::Log::SetQuiet(true);
        char tmpl[] = "/tmp/galleys_fuzz_model_XXXXXX";
        static fs::path* made = new fs::path(mkdtemp(tmpl));
        fs::create_directories(*made / "Models");
        // One triangle: three float positions and three 16-bit indices.
        const float v[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        const uint16_t i[4] = {0, 1, 2, 0};
        std::ofstream bin(*made / "Models" / "tri.bin", std::ios::binary);
        bin.write(reinterpret_cast<const char*>(v), sizeof v);
        bin.write(reinterpret_cast<const char*>(i), sizeof i);
        engine::Resources::SetContentRoot(*made);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(*made, ec);
        });
        return made;
    }();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path glb = root / "Models" / "Fuzz.glb", gltf = root / "Models" / "Fuzz.gltf";
    std::ofstream(glb, std::ios::binary) << bytes;
    engine::Model::ClearCache();
    engine::Model::Load("Models/Fuzz");
    std::error_code ec;
    fs::remove(glb, ec);
    std::ofstream(gltf, std::ios::binary) << bytes;
    engine::Model::ClearCache();
    engine::Model::Load("Models/Fuzz");
    fs::remove(gltf, ec);
    return 0;
}
