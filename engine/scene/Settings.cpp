/*
 * Reads typed values out of a JSON object, falling back to the caller's default. The scalar reads
 * check the key with Has and then convert; numbers pass through JsonFloat or JsonInt, which hold
 * the range checks, and the vector reads build on Floats. A Settings object keeps only a
 * reference, so the JSON must outlive it.
 */
#include "engine/scene/Settings.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Static, so that a Child made for an absent key refers to a value that stays alive.
const nlohmann::json& Null() {
    static const nlohmann::json n;
    return n;
}

void OutOfRange(const nlohmann::json& v, const std::string& what, const char* kind) {
    Log::Error("setting " + LogValue(what) + " = " + LogValue(v.dump()) + " is out of range for " + kind +
               "; it is skipped");
}
}  // namespace

// Each read calls this before indexing, because operator[] on const JSON requires the key to
// exist.
bool Settings::Has(const std::string& key) const { return j_.is_object() && j_.contains(key); }

std::optional<float> JsonFloat(const nlohmann::json& v, const std::string& what) {
    if (!v.is_number()) return std::nullopt;
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        OutOfRange(v, what, "a number");
        return std::nullopt;
    }
    return static_cast<float>(d);
}

std::optional<int> JsonInt(const nlohmann::json& v, const std::string& what) {
    if (!v.is_number()) return std::nullopt;
    constexpr int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Unsigned values come first because is_number_integer is true for them as well, and reading
    // 18446744073709551615 as int64_t would give -1, which passes the range check.
    if (v.is_number_unsigned()) {
        if (v.get<uint64_t>() <= static_cast<uint64_t>(hi)) return static_cast<int>(v.get<uint64_t>());
    } else if (v.is_number_integer()) {
        int64_t n = v.get<int64_t>();
        if (n >= lo && n <= hi) return static_cast<int>(n);
    } else {
        double d = v.get<double>();
        // The cast drops the fraction, so the limits are one wider and exclusive: 2147483647.9
        // becomes 2147483647, while 2147483648.0 is refused.
        if (std::isfinite(d) && d > lo - 1.0 && d < hi + 1.0) return static_cast<int>(d);
    }
    OutOfRange(v, what, "an integer");
    return std::nullopt;
}

float Settings::Float(const std::string& key, float def) const {
    if (!Has(key)) return def;
    return JsonFloat(j_[key], key).value_or(def);
}
int Settings::Int(const std::string& key, int def) const {
    if (!Has(key)) return def;
    return JsonInt(j_[key], key).value_or(def);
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
        // FromHex writes into a local, so a failed parse returns def and not a half-filled colour.
        return engine::Color::FromHex(v.get<std::string>(), c) ? c : def;
    }
    auto f = Floats(key);
    // Three numbers mean an opaque colour; fewer than three give def.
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
// Elements that are not usable numbers are left out, so the result can be shorter than the JSON
// array. The vector reads return their default when too few remain.
std::vector<float> Settings::Floats(const std::string& key) const {
    std::vector<float> out;
    if (!Has(key) || !j_[key].is_array()) return out;
    for (auto& e : j_[key])
        if (auto f = JsonFloat(e, key)) out.push_back(*f);
    return out;
}
// For an absent key the child wraps the null value, where Has is false for every key, so reads
// yield their defaults.
Settings Settings::Child(const std::string& key) const { return Settings(Has(key) ? j_[key] : Null()); }

}  // namespace engine
