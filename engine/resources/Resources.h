#pragma once
// Packaged content, addressed by path without extension under the content root.
// Paths come from data files and the store, so anything that could leave the
// root ("..", a leading "/", a backslash, a drive colon) is refused, and so is
// a file whose real location, symbolic links resolved, lies outside the root.
// Only regular files are read, opened so that no read can wait: a FIFO or a
// device at a content path is refused with a log line, never opened for good.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// One version of a file: where it lives and when it last changed. A file
// written in place keeps its device and inode, so size and times tell.
struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

class Resources {
public:
    // No content file the game reads whole is anywhere near this.
    static constexpr size_t kMaxFileBytes = size_t(64) << 20;

    static void SetContentRoot(const std::filesystem::path& root);
    static const std::filesystem::path& ContentRoot();
    // Also accepts links that lead into `folder` (test content that shares the
    // game's templates); cleared by SetContentRoot.
    static void AllowLinksInto(const std::filesystem::path& folder);

    // True when the resource path stays inside the content root. Logs why not.
    static bool IsSafePath(const std::string& path);

    // Full file path of resource `path` + `extension` (".xml", ".png", ...),
    // or nothing when the path is unsafe or no such file exists. A link that
    // leads out of the content, or anything but a regular file (a FIFO, a
    // device), is refused with a log line.
    static std::optional<std::filesystem::path> Find(const std::string& path, const std::string& extension);

    // The stamp of the file Find would give, from the same look at it (one
    // stat, the confinement check as always); nothing, quietly, where Find
    // would give nothing. For readers that keep what they parsed.
    static std::optional<FileStamp> Stamp(const std::string& path, const std::string& extension);

    // The text of "path.xml"; throws DataError when it is missing or unsafe.
    static std::string LoadText(const std::string& path);
    // The same, but an absent file gives nothing (no log line, no throw).
    static std::optional<std::string> TryLoadText(const std::string& path);

    // Reads any file under the content root by its relative path with extension
    // (checked as by Find; an unreadable file is logged).
    static std::optional<std::string> ReadFile(const std::string& relativePathWithExtension);

    // For files a content file names by a path of its own (a model's buffers):
    // true when `file`, links resolved, is a regular file under the content root.
    static bool IsContentFile(const std::filesystem::path& file);
    // Reads such a file whole without blocking; nothing (and why) when it is
    // outside the content, not a regular file, unreadable or over maxBytes.
    static std::optional<std::string> ReadContentFile(const std::filesystem::path& file, size_t maxBytes,
                                                      std::string* why = nullptr);
    // Up to `length` bytes of a regular file from `offset` (fewer at its end),
    // read without blocking, and the file's size; nothing (and why) when it is
    // not a regular file or cannot be read. For headers of large files.
    static std::optional<std::string> ReadPart(const std::filesystem::path& file, uint64_t offset, size_t length,
                                               uint64_t* fileSize, std::string* why = nullptr);
};

}  // namespace engine
