#pragma once
// The active scene as JSON: every object in hierarchy order with its path,
// tag, layer, active flag, position and components (+ "text", "canvasEnabled").
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class SceneDump {
public:
    static nlohmann::json Build();
    // Writes Build() to a file; "" when it was written whole, else why not
    // (the caller says so: a script with its line number, the run at its end).
    static std::string Write(const std::string& file);
    // A later module's scene-wide fields (the key focus: "focus").
    static inline std::function<void(nlohmann::json&)> addExtra;
};

}  // namespace engine
