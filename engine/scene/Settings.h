#pragma once
// Settings of a scene or template entry, read by Component::Deserialize.
// Only the JSON type's name is needed here; code that walks Json() itself
// includes <nlohmann/json.hpp>.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"

namespace engine {

// A JSON number as the field it goes into: nothing (and one log line naming
// `what`) when it is no number or lies outside the field's range, so that
// 1e300 never becomes inf and 1e20 never an undefined integer conversion.
std::optional<float> JsonFloat(const nlohmann::json& v, const std::string& what);
std::optional<int> JsonInt(const nlohmann::json& v, const std::string& what);

// Field reads keep the field's default for an absent key, a value of another
// kind, and a number out of the field's range (logged).
class Settings {
public:
    explicit Settings(const nlohmann::json& j) : j_(j) {}
    bool Has(const std::string& key) const;
    float Float(const std::string& key, float def = 0.0f) const;
    int Int(const std::string& key, int def = 0) const;
    bool Bool(const std::string& key, bool def = false) const;
    std::string String(const std::string& key, const std::string& def = "") const;
    Vector2 Vec2(const std::string& key, const Vector2& def = {0, 0}) const;
    Vector3 Vec3(const std::string& key, const Vector3& def = {0, 0, 0}) const;
    Vector4 Vec4(const std::string& key, const Vector4& def = {0, 0, 0, 0}) const;
    // [r, g, b(, a)] in 0..1 or "#rrggbb(aa)".
    engine::Color Color(const std::string& key, const engine::Color& def = engine::Color::White()) const;
    std::vector<std::string> Strings(const std::string& key) const;
    std::vector<float> Floats(const std::string& key) const;
    // Reads key into field when present, keeping the field's default otherwise.
    void Read(const std::string& key, float& field) const { field = Float(key, field); }
    void Read(const std::string& key, int& field) const { field = Int(key, field); }
    void Read(const std::string& key, bool& field) const { field = Bool(key, field); }
    void Read(const std::string& key, std::string& field) const { field = String(key, field); }
    void Read(const std::string& key, Vector2& field) const { field = Vec2(key, field); }
    void Read(const std::string& key, Vector3& field) const { field = Vec3(key, field); }
    void Read(const std::string& key, engine::Color& field) const { field = Color(key, field); }
    const nlohmann::json& Json() const { return j_; }
    Settings Child(const std::string& key) const;

private:
    const nlohmann::json& j_;
};

}  // namespace engine
