#include "engine/scene/ComponentRegistry.h"

#include <map>
#include <cctype>

namespace engine {
namespace {
struct Registry {
    std::map<std::string, ComponentRegistry::Factory> factories;
    std::map<std::string, std::string> namesByType;  // typeid name -> registered name
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

bool ComponentRegistry::Register(const char* typeName, const char* rttiName, Factory factory) {
    Reg().namesByType[rttiName] = typeName;
    Reg().factories[typeName] = std::move(factory);
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
    auto it = Reg().factories.find(typeName);
    if (it == Reg().factories.end()) return nullptr;
    auto c = it->second();
    c->typeName_ = typeName;
    return c;
}

bool ComponentRegistry::Has(const std::string& typeName) { return Reg().factories.count(typeName) > 0; }

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [n, f] : Reg().factories) out.push_back(n);
    return out;
}

std::string ComponentRegistry::NameOf(const Component& c) {
    auto it = Reg().namesByType.find(typeid(c).name());
    if (it != Reg().namesByType.end()) return it->second;
    // Unregistered types (test components) go by their demangled-ish type name.
    std::string n = typeid(c).name();
    size_t i = 0;
    while (i < n.size() && std::isdigit(static_cast<unsigned char>(n[i]))) ++i;
    return n.substr(i);
}

}  // namespace engine
