#pragma once
// Scene and template files name component types; this builds them.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Register(const char* typeName, const char* rttiName, Factory factory);
    template <class T> static bool RegisterType(const char* typeName) {
        return Register(typeName, typeid(T).name(), [] { return std::unique_ptr<Component>(new T()); });
    }
    // nullptr for an unknown type name.
    static std::unique_ptr<Component> Create(const std::string& typeName);
    static bool Has(const std::string& typeName);
    static std::vector<std::string> Names();
    // The registered name of a component made by Create or by AddComponent<T>.
    static void SetTypeName(Component& c, const std::string& name) { c.typeName_ = name; }
    static std::string NameOf(const Component& c);
};

// One line in a component's .cpp makes it available to scene files.
#define REGISTER_COMPONENT(Type) \
    static const bool GALLEYS_COMPONENT_REG_##Type = ::engine::ComponentRegistry::RegisterType<Type>(#Type)

}  // namespace engine
