#pragma once
// Content that a browser page leaves out of its first download (the music):
// the page's package lists each such file with its facts in /deferred.json,
// so a clip is known before its file is there, and the page fetches the file
// when it is first asked for. On a desktop nothing is deferred.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class DeferredContent {
public:
    struct File {
        uint64_t size = 0;
        float seconds = 0;
        int rate = 0, channels = 0;
    };
    // The facts of a deferred file, by its path under the content root
    // ("sound/Map/EgyptNile.ogg"); nothing when it is not deferred.
    static std::optional<File> Find(const std::string& relativePath);
    // Asks the page for the file (once; later calls do nothing). It appears
    // under the content root when it has arrived.
    static void Request(const std::string& relativePath);
    // Where the list is read from ("/deferred.json" on the page); tests set their own.
    static void SetListFile(const std::string& file);
};

}  // namespace engine
