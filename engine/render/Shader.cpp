#include "engine/render/Shader.h"

#include <map>
#include <mutex>

#include "engine/core/Context.h"

namespace engine {
namespace {
struct Library {
    std::mutex mutex;
    std::map<std::string, Shader::Source> programs;
    unsigned revision = 1;
};
// Kept: filled by static initialisers (and scenes that bring their own),
// like the component registry; Find's pointers stay valid.
Library& L() { return Context::Get().Kept<Library>(); }
}  // namespace

void Shader::Register(const std::string& name, const std::string& vs, const std::string& fs) {
    std::lock_guard lock(L().mutex);
    L().programs[name] = Source{vs, fs};
    ++L().revision;
}

// Entries are never removed, so the pointer stays valid.
const Shader::Source* Shader::Find(const std::string& name) {
    std::lock_guard lock(L().mutex);
    auto it = L().programs.find(name);
    return it == L().programs.end() ? nullptr : &it->second;
}

unsigned Shader::Revision() {
    std::lock_guard lock(L().mutex);
    return L().revision;
}

}  // namespace engine
