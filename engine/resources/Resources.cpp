/*
 * Turns resource paths into files under the content root and reads them whole. A path passes two
 * gates: UnsafeReason judges its text, then Confined resolves symbolic links and compares the real
 * location with the root and the allowed link folders. The root, those folders and the resolved
 * root are kept in a State fetched from the current Context. LoadText throws on failure, while the
 * other readers return nothing.
 */
#include "engine/resources/Resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>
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

// True when the file, with every symbolic link on its way resolved, lies
// inside the content root: a link in the content may not lead out of it.
bool Confined(const std::filesystem::path& file) {
    // canonical needs an existing file, so a missing one counts as not confined.
    std::error_code ec;
    std::filesystem::path real = std::filesystem::canonical(file, ec);
    if (ec) return false;
    if (Inside(real, ResolvedRoot())) return true;
    for (const auto& folder : LinkTargets())
        if (Inside(real, folder)) return true;
    return false;
}

std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file gives an empty string; nullopt means the file could not be opened.
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

// Call this before AllowLinksInto, as it empties the folders allowed so far.
void Resources::SetContentRoot(const std::filesystem::path& root) {
    Root() = root;
    LinkTargets().clear();
}

void Resources::AllowLinksInto(const std::filesystem::path& folder) { LinkTargets().push_back(Resolved(folder)); }
const std::filesystem::path& Resources::ContentRoot() { return Root(); }

namespace {
// Why a resource path could leave the content root; nullptr when it cannot.
const char* UnsafeReason(const std::string& path) {
    const char* why = nullptr;
    // Tested first because front() needs a non-empty string.
    if (path.empty()) why = "empty path";
    else if (path.front() == '/') why = "absolute path";
    else if (path.find('\\') != std::string::npos) why = "backslash in path";
    else if (path.find(':') != std::string::npos) why = "colon in path";
    else if (path.find('\0') != std::string::npos) why = "NUL in path";
    else {
        // Whole segments are compared, so "a/../b" is refused while "a..b" passes.
        std::string segment;
        std::istringstream ss(path);
        while (std::getline(ss, segment, '/'))
            if (segment == "..") { why = "\"..\" in path"; break; }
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

std::optional<std::filesystem::path> Resources::Find(const std::string& path, const std::string& extension) {
    if (!IsSafePath(path)) return std::nullopt;
    // Joining an absolute path would discard the root, so the check above has to come first.
    // "ui/menu" with ".xml" gives ui/menu.xml under the root.
    std::filesystem::path file = Root() / (path + extension);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    if (!Confined(file)) {
        Log::Error("resource path refused (a link leads outside the content): " + LogValue(path + extension));
        return std::nullopt;
    }
    return file;
}

std::string Resources::LoadText(const std::string& path) {
    // The caller's failure boundary logs this, so it is said once.
    if (const char* why = UnsafeReason(path))
        throw DataError("resource path refused (" + std::string(why) + "): " + LogValue(path));
    auto file = Find(path, ".xml");
    if (!file) throw DataError("missing data file " + LogValue(path));
    auto text = ReadWhole(*file);
    if (!text) throw DataError("unreadable data file " + LogValue(path));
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
    std::filesystem::path file = Root() / relativePathWithExtension;
    std::error_code ec;
    // Confined is false for a missing file too; testing exists first keeps that from being logged
    // as a bad link, and ReadWhole then gives nothing.
    if (std::filesystem::exists(file, ec) && !Confined(file)) {
        Log::Error("resource path refused (a link leads outside the content): " + LogValue(relativePathWithExtension));
        return std::nullopt;
    }
    return ReadWhole(file);
}

}  // namespace engine
