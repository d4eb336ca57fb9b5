#include "engine/resources/Resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/Context.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct State {
    std::filesystem::path root = "content";
    std::vector<std::filesystem::path> linkTargets;
    // The root with every symbolic link resolved, worked out once per root.
    std::filesystem::path resolvedFor, resolved;
    // Folders' real locations, by the folder path as written; cleared with
    // the root, as content folders stay where they are while the game runs.
    struct RealFolder {
        std::filesystem::path real;
        bool confined;  // real lies inside the root or a folder links may lead into
    };
    std::unordered_map<std::string, RealFolder> realFolders;
};
State& S() { return Context::Get().State<State>(); }

std::filesystem::path& Root() { return S().root; }
std::vector<std::filesystem::path>& LinkTargets() { return S().linkTargets; }

// weakly_canonical accepts a path whose tail does not exist; if it still fails, the absolute path
// is tidied by text alone, links unresolved.
std::filesystem::path Resolved(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(p, ec), ec);
    return ec ? std::filesystem::absolute(p, ec).lexically_normal() : resolved;
}

// Compares whole path elements, not characters: /a/content holds /a/content/x.xml but not
// /a/content2/x.xml. Both paths must already be resolved, or links and dots would spoil the match.
bool Inside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), file.begin(), file.end()).first == folder.end();
}

// The content root with every symbolic link resolved, worked out once per root.
const std::filesystem::path& ResolvedRoot() {
    // The root is compared on each call, so SetContentRoot need not reset the resolved one.
    auto& forRoot = S().resolvedFor;
    auto& resolved = S().resolved;
    if (forRoot != Root() || resolved.empty()) {
        forRoot = Root();
        resolved = Resolved(Root());
    }
    return resolved;
}

bool InsideContent(const std::filesystem::path& real) {
    if (Inside(real, ResolvedRoot())) return true;
    for (const auto& folder : LinkTargets())
        if (Inside(real, folder)) return true;
    return false;
}

// The real location of a folder, remembered: resolving a path walks it one
// link read per component, which per-frame data lookups cannot afford.
const State::RealFolder* RealFolder(const std::filesystem::path& folder) {
    auto& folders = S().realFolders;
    const std::string& key = folder.native();
    auto it = folders.find(key);
    if (it != folders.end()) return &it->second;
    std::error_code ec;
    std::filesystem::path real = std::filesystem::canonical(folder.empty() ? "." : folder, ec);
    if (ec) return nullptr;
    const bool confined = InsideContent(real);
    return &folders.emplace(key, State::RealFolder{std::move(real), confined}).first->second;
}

// True when the file, with every symbolic link on its way resolved, lies
// inside the content root: a link in the content may not lead out of it.
// Checked for every path: the file itself is looked at each time (one lstat,
// or the caller's), its folder's real location comes from RealFolder.
bool Confined(const std::filesystem::path& file, const struct stat* own = nullptr) {
    struct stat st {};
    if (own) st = *own;
    else if (::lstat(file.c_str(), &st) != 0) return false;
    const std::filesystem::path name = file.filename();
    if (S_ISLNK(st.st_mode) || name == "." || name == "..") {
        std::error_code ec;
        const std::filesystem::path real = std::filesystem::canonical(file, ec);
        return !ec && InsideContent(real);
    }
    // Not a link: it lies where its folder really is.
    const State::RealFolder* folder = RealFolder(file.parent_path());
    return folder && folder->confined;
}

// Opens a file for reading without ever waiting: a FIFO or a device at a
// content path would hold the game on its first read, so anything but a
// regular file is closed again at once. -1 (and why) when it cannot be used.
int OpenRegular(const std::filesystem::path& file, std::string& why, off_t& size) {
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return -1;
    }
    size = st.st_size;
    return fd;
}

// The whole file, read from a descriptor OpenRegular gave; nothing when it is
// longer than maxBytes or a read fails.
std::optional<std::string> ReadDescriptor(int fd, off_t size, size_t maxBytes, std::string& why) {
    if (size < 0 || static_cast<unsigned long long>(size) > maxBytes) {
        why = "larger than " + std::to_string(maxBytes >> 20) + " MiB";
        return std::nullopt;
    }
    std::string text(static_cast<size_t>(size), '\0');
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;  // shrank while read: keep what is there
        done += static_cast<size_t>(n);
    }
    text.resize(done);
    return text;
}

std::optional<std::string> ReadWhole(const std::filesystem::path& file, std::string* whyOut = nullptr,
                                     size_t maxBytes = Resources::kMaxFileBytes) {
    std::string why;
    off_t size = 0;
    int fd = OpenRegular(file, why, size);
    std::optional<std::string> text;
    if (fd >= 0) {
        text = ReadDescriptor(fd, size, maxBytes, why);
        ::close(fd);
    }
    if (!text && whyOut) *whyOut = why;
    return text;
}

}  // namespace

void Resources::SetContentRoot(const std::filesystem::path& root) {
    Root() = root;
    LinkTargets().clear();
    S().realFolders.clear();
}

void Resources::AllowLinksInto(const std::filesystem::path& folder) {
    LinkTargets().push_back(Resolved(folder));
    S().realFolders.clear();
}
const std::filesystem::path& Resources::ContentRoot() { return Root(); }

namespace {
// Why a resource path could leave the content root; nullptr when it cannot.
const char* UnsafeReason(const std::string& path) {
    const char* why = nullptr;
    if (path.empty()) why = "empty path";
    else if (path.front() == '/') why = "absolute path";
    else if (path.find('\\') != std::string::npos) why = "backslash in path";
    else if (path.find(':') != std::string::npos) why = "colon in path";
    else if (path.find('\0') != std::string::npos) why = "NUL in path";
    else {
        // Per-frame lookups come through here: split in place.
        for (size_t b = 0; b <= path.size();) {
            size_t e = path.find('/', b);
            if (e == std::string::npos) e = path.size();
            if (e - b == 2 && path[b] == '.' && path[b + 1] == '.') { why = "\"..\" in path"; break; }
            b = e + 1;
        }
    }
    return why;
}
}  // namespace

bool Resources::IsSafePath(const std::string& path) {
    const char* why = UnsafeReason(path);
    if (why) {
        Log::Error("resource path refused (" + std::string(why) + "): " + LogValue(path));
        return false;
    }
    return true;
}

namespace {
// Find's look at a safe path: the file and its stat, or nothing (with the
// reason logged when `loud`).
std::optional<std::filesystem::path> Look(const std::string& path, const std::string& extension, struct stat& st,
                                          bool loud) {
    std::filesystem::path file = Root() / (path + extension);
    // One look at the file itself serves both: a link is followed for its
    // target's kind, anything else is what it is.
    struct stat own {};
    if (::lstat(file.c_str(), &own) != 0) return std::nullopt;
    if (!S_ISLNK(own.st_mode)) st = own;
    else if (::stat(file.c_str(), &st) != 0) return std::nullopt;
    if (!Confined(file, &own)) {
        if (loud) Log::Error("resource path refused (a link leads outside the content): " + LogValue(path + extension));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        // A folder of that name is simply no file; a FIFO or a device is refused.
        if (loud && !S_ISDIR(st.st_mode))
            Log::Error("resource path refused (not a regular file): " + LogValue(path + extension));
        return std::nullopt;
    }
    return file;
}
}  // namespace

std::optional<std::filesystem::path> Resources::Find(const std::string& path, const std::string& extension) {
    if (!IsSafePath(path)) return std::nullopt;
    struct stat st {};
    return Look(path, extension, st, true);
}

std::optional<FileStamp> Resources::Stamp(const std::string& path, const std::string& extension) {
    if (UnsafeReason(path)) return std::nullopt;
    struct stat st {};
    if (!Look(path, extension, st, false)) return std::nullopt;
    FileStamp s;
    s.device = static_cast<uint64_t>(st.st_dev);
    s.inode = static_cast<uint64_t>(st.st_ino);
    s.size = static_cast<uint64_t>(st.st_size);
    s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changedNs = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

bool Resources::IsContentFile(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) && Confined(file);
}

std::optional<std::string> Resources::ReadContentFile(const std::filesystem::path& file, size_t maxBytes,
                                                      std::string* why) {
    if (!Confined(file)) {
        if (why) *why = "outside the content";
        return std::nullopt;
    }
    return ReadWhole(file, why, maxBytes);
}

std::optional<std::string> Resources::ReadPart(const std::filesystem::path& file, uint64_t offset, size_t length,
                                               uint64_t* fileSize, std::string* whyOut) {
    std::string why;
    off_t size = 0;
    int fd = OpenRegular(file, why, size);
    if (fd < 0) {
        if (whyOut) *whyOut = why;
        return std::nullopt;
    }
    if (fileSize) *fileSize = static_cast<uint64_t>(size);
    const uint64_t total = static_cast<uint64_t>(size);
    std::string bytes(offset >= total ? 0 : static_cast<size_t>(std::min<uint64_t>(length, total - offset)), '\0');
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    bytes.resize(done);
    return bytes;
}

std::string Resources::LoadText(const std::string& path) {
    // The caller's failure boundary logs this, so it is said once.
    if (const char* why = UnsafeReason(path))
        throw DataError("resource path refused (" + std::string(why) + "): " + LogValue(path));
    auto file = Find(path, ".xml");
    if (!file) throw DataError("missing data file " + LogValue(path));
    std::string why;
    auto text = ReadWhole(*file, &why);
    if (!text) throw DataError("unreadable data file " + LogValue(path) + " (" + why + ")");
    return *text;
}

// An unsafe path also gives nothing, but Find logs it.
std::optional<std::string> Resources::TryLoadText(const std::string& path) {
    auto file = Find(path, ".xml");
    if (!file) return std::nullopt;
    return ReadWhole(*file);
}

std::optional<std::string> Resources::ReadFile(const std::string& relativePathWithExtension) {
    if (!IsSafePath(relativePathWithExtension)) return std::nullopt;
    auto file = Find(relativePathWithExtension, "");
    if (!file) return std::nullopt;
    std::string why;
    auto text = ReadWhole(*file, &why);
    if (!text) Log::Error("resource " + LogValue(relativePathWithExtension) + " cannot be read (" + why + ")");
    return text;
}

}  // namespace engine
