#pragma once
// A fresh folder of its own under the system's temporary folder, removed with
// everything in it when the test leaves the scope, whether it passed or not.
// A forked child that ends with _exit leaves it to the parent.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace testsupport {

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "galleys") {
        std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty() && !kept_) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool ok() const { return !path_.empty(); }
    // Leaves the folder in place (to look at after a failure).
    void Keep() { kept_ = true; }
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
    bool kept_ = false;
};

// A folder for the whole test program ("<prefix>-<pid>" under the system's
// temporary folder), filled once by `fill` and removed when the program ends.
// Made a function-local static by its user, so it is built on first use.
class ProgramFolder {
public:
    ProgramFolder(const std::string& prefix, const std::function<void(const std::filesystem::path&)>& fill)
        : path_(std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()))) {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_, ec);
        fill(path_);
        str_ = path_.string();
    }
    ~ProgramFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const std::string& str() const { return str_; }

private:
    std::filesystem::path path_;
    std::string str_;
};

}  // namespace testsupport
