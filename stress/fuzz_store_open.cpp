// Opening any bytes as the store file: the store reads what it can, moves a
// bad file aside, and keeps working (one write, one batch, one reopen).
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/PersistentStore.h"

namespace fs = std::filesystem;
using engine::PersistentStore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Kept to the very end of the run, for the clean-up at exit.
    static const std::string& dir = *[] {
        engine::Log::SetQuiet(true);
        char tmpl[] = "/tmp/galleys_fuzz_store_XXXXXX";
        static std::string* made = new std::string(mkdtemp(tmpl));
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(*made, ec);
        });
        return made;
    }();
    const std::string path = dir + "/prefs.sqlite";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove(entry.path(), ec);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    PersistentStore::Open(path);
    for (const auto& e : PersistentStore::Entries()) PersistentStore::GetString(e.key);
    PersistentStore::SetInt("silver", 7);
    {
        PersistentStore::Batch batch;
        PersistentStore::SetString("cityxml", "egypt");
        PersistentStore::DeleteKey("gold");
    }
    PersistentStore::Close();
    PersistentStore::Open(path);
    bool kept = PersistentStore::GetInt("silver") == 7 && PersistentStore::GetString("cityxml") == "egypt";
    bool inMemory = PersistentStore::Path().empty();
    PersistentStore::Close();
    // What the store accepted it must give back.
    if (!kept && !inMemory) abort();
    return 0;
}
