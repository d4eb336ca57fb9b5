#include "engine/scene/Settings.h"

namespace engine {
namespace {
const nlohmann::json& Null() {
    static const nlohmann::json n;
    return n;
}
}  // namespace

float Settings::Float(const std::string& key, float def) const {
    if (!Has(key) || !j_[key].is_number()) return def;
    return j_[key].get<float>();
}
int Settings::Int(const std::string& key, int def) const {
    if (!Has(key) || !j_[key].is_number()) return def;
    return j_[key].get<int>();
}
bool Settings::Bool(const std::string& key, bool def) const {
    if (!Has(key) || !j_[key].is_boolean()) return def;
    return j_[key].get<bool>();
}
std::string Settings::String(const std::string& key, const std::string& def) const {
    if (!Has(key) || !j_[key].is_string()) return def;
    return j_[key].get<std::string>();
}
Vector2 Settings::Vec2(const std::string& key, const Vector2& def) const {
    auto f = Floats(key);
    return f.size() >= 2 ? Vector2(f[0], f[1]) : def;
}
Vector3 Settings::Vec3(const std::string& key, const Vector3& def) const {
    auto f = Floats(key);
    return f.size() >= 3 ? Vector3(f[0], f[1], f[2]) : def;
}
Vector4 Settings::Vec4(const std::string& key, const Vector4& def) const {
    auto f = Floats(key);
    return f.size() >= 4 ? Vector4(f[0], f[1], f[2], f[3]) : def;
}
engine::Color Settings::Color(const std::string& key, const engine::Color& def) const {
    if (!Has(key)) return def;
    const auto& v = j_[key];
    if (v.is_string()) {
        engine::Color c;
        return engine::Color::FromHex(v.get<std::string>(), c) ? c : def;
    }
    auto f = Floats(key);
    if (f.size() == 3) return {f[0], f[1], f[2], 1.0f};
    if (f.size() >= 4) return {f[0], f[1], f[2], f[3]};
    return def;
}
std::vector<std::string> Settings::Strings(const std::string& key) const {
    std::vector<std::string> out;
    if (!Has(key) || !j_[key].is_array()) return out;
    for (auto& e : j_[key])
        if (e.is_string()) out.push_back(e.get<std::string>());
    return out;
}
std::vector<float> Settings::Floats(const std::string& key) const {
    std::vector<float> out;
    if (!Has(key) || !j_[key].is_array()) return out;
    for (auto& e : j_[key])
        if (e.is_number()) out.push_back(e.get<float>());
    return out;
}
Settings Settings::Child(const std::string& key) const { return Settings(Has(key) ? j_[key] : Null()); }

}  // namespace engine
