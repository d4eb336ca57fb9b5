#pragma once
// The active scene as JSON: every object in hierarchy order with its path,
// tag, layer, active flag, position and components (+ "text", "canvasEnabled").
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class SceneDump {
public:
    static nlohmann::json Build();
    // Writes Build() to a file; false and a log line when it cannot be written.
    static bool Write(const std::string& file);
};

}  // namespace engine
