#include "engine/scene/ComponentRegistry.h"

#include <cctype>
#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct Entry {
    std::string rttiName;
    ComponentRegistry::Factory factory;
    bool twice = false;  // two types claim the name: neither is built
};
// Filled by static initialisers, so never reset. Lookups go by name; which
// registration ran first never matters.
struct Registry {
    std::map<std::string, Entry> factories;
    std::map<std::string, std::string> namesByType;  // typeid name -> registered name
};
Registry& Reg() {
    static Registry r;
    return r;
}
}  // namespace

bool ComponentRegistry::Register(const char* typeName, const char* rttiName, Factory factory) {
    Registry& r = Reg();
    r.namesByType[rttiName] = typeName;
    auto [it, fresh] = r.factories.try_emplace(typeName, Entry{rttiName, std::move(factory)});
    if (!fresh && it->second.rttiName != rttiName) it->second.twice = true;
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
    auto it = Reg().factories.find(typeName);
    if (it == Reg().factories.end()) return nullptr;
    if (it->second.twice) {
        Log::Error("component type " + LogValue(typeName) + " is registered by two types; not built");
        return nullptr;
    }
    auto c = it->second.factory();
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
