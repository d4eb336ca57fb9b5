#pragma once
// Packaged content, addressed by path without extension under the content root.
// Paths come from data files and the store, so anything that could leave the
// root ("..", a leading "/", a backslash, a drive colon) is refused, and so is
// a file whose real location, symbolic links resolved, lies outside the root.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Resources {
public:
    static void SetContentRoot(const std::filesystem::path& root);
    static const std::filesystem::path& ContentRoot();
    // Also accepts links that lead into `folder` (test content that shares the
    // game's templates); cleared by SetContentRoot.
    static void AllowLinksInto(const std::filesystem::path& folder);

    // True when the resource path stays inside the content root. Logs why not.
    static bool IsSafePath(const std::string& path);

    // Full file path of resource `path` + `extension` (".xml", ".png", ...),
    // or nothing when the path is unsafe or no such file exists.
    static std::optional<std::filesystem::path> Find(const std::string& path, const std::string& extension);

    // The text of "path.xml"; throws DataError when it is missing or unsafe.
    static std::string LoadText(const std::string& path);
    // The same, but an absent file gives nothing (no log line, no throw).
    static std::optional<std::string> TryLoadText(const std::string& path);

    // Reads any file under the content root by its relative path with extension.
    static std::optional<std::string> ReadFile(const std::string& relativePathWithExtension);
};

}  // namespace engine
