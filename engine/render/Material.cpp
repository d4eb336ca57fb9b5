/*
 * Turns material JSON into a Material and shares the result by path. Load looks in the cache,
 * reads the file and hands its text to Parse, which fills the plain fields first and then the four
 * property maps section by section. Text that is not a JSON object fails the whole material, while
 * a bad section or property is logged and skipped and the rest still loads.
 */
#include "engine/render/Material.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Settings.h"

namespace engine {
namespace {
struct CacheSlot {
    std::map<std::string, std::shared_ptr<Material>> entries;
};
std::map<std::string, std::shared_ptr<Material>>& Cache() { return Context::Get().State<CacheSlot>().entries; }
}  // namespace

float Material::GetFloat(const std::string& p, float fallback) const {
    auto it = floats_.find(p);
    return it == floats_.end() ? fallback : it->second;
}
Vector4 Material::GetVector(const std::string& p, const Vector4& fallback) const {
    auto it = vectors_.find(p);
    return it == vectors_.end() ? fallback : it->second;
}
Color Material::GetColor(const std::string& p, const Color& fallback) const {
    auto it = colors_.find(p);
    return it == colors_.end() ? fallback : it->second;
}
std::shared_ptr<Texture> Material::GetTexture(const std::string& p) const {
    auto it = textures_.find(p);
    return it == textures_.end() ? nullptr : it->second;
}
bool Material::HasProperty(const std::string& p) const {
    // A texture set to nullptr still counts as present here, although GetTexture returns nullptr
    // for it just as for a missing name.
    return floats_.count(p) || vectors_.count(p) || colors_.count(p) || textures_.count(p);
}

std::shared_ptr<Material> Material::Parse(const std::string& text, const std::string& source) {
    // With exceptions off, a syntax error gives a discarded value, which the next test catches
    // together with valid JSON that is not an object, such as an array.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("broken material file \"" + source + "\"");
        return nullptr;
    }
    Settings s(j);
    auto m = std::make_shared<Material>(s.String("shader", "Lit"));
    m->name = source;
    s.Read("transparent", m->transparent);
    s.Read("doubleSided", m->doubleSided);
    s.Read("renderQueue", m->renderQueue);
    for (auto [key, bits] : {std::pair<const char*, int*>{"stencilMark", &m->stencilMark}, {"stencilSkip", &m->stencilSkip}}) {
        s.Read(key, *bits);
        // Bits outside one stencil byte are dropped rather than clamped: 256 is logged and becomes
        // 0, which leaves that stencil use off, and the material still loads.
        if (*bits < 0 || *bits > 255) {
            Log::Error("material \"" + source + "\": \"" + key + "\" wants stencil bits from 0 to 255");
            *bits = 0;
        }
    }
    // Runs fn on each entry of one section. An absent section is fine and silent; sub wraps the
    // section so that fn can read an entry by its key.
    auto each = [&](const char* section, auto&& fn) {
        if (!j.contains(section)) return;
        if (!j[section].is_object()) {
            Log::Error("material \"" + source + "\": \"" + section + "\" is not an object");
            return;
        }
        Settings sub(j[section]);
        for (auto it = j[section].begin(); it != j[section].end(); ++it) fn(sub, it.key(), it.value());
    };
    each("floats", [&](Settings&, const std::string& k, const nlohmann::json& v) {
        if (v.is_number()) {
            if (auto f = JsonFloat(v, k)) m->SetFloat(k, *f);
        } else Log::Error("material \"" + source + "\": float \"" + k + "\" is not a number");
    });
    each("vectors", [&](Settings& sub, const std::string& k, const nlohmann::json&) {
        auto f = sub.Floats(k);
        if (f.empty() || f.size() > 4) {
            Log::Error("material \"" + source + "\": vector \"" + k + "\" wants 1 to 4 numbers");
            return;
        }
        // Components the file leaves out stay 0: [0.1, -0.1] is stored as (0.1, -0.1, 0, 0).
        Vector4 out{0, 0, 0, 0};
        for (size_t i = 0; i < f.size(); ++i) out[static_cast<int>(i)] = f[i];
        m->SetVector(k, out);
    });
    each("colors", [&](Settings& sub, const std::string& k, const nlohmann::json&) {
        // The marker lies outside the 0..1 colour range, so getting it back means the entry could
        // not be read as a colour.
        const Color marker{-1, -1, -1, -1};
        Color c = sub.Color(k, marker);
        if (c == marker) Log::Error("material \"" + source + "\": colour \"" + k + "\" is not a colour");
        else m->SetColor(k, c);
    });
    each("textures", [&](Settings&, const std::string& k, const nlohmann::json& v) {
        if (!v.is_string()) {
            Log::Error("material \"" + source + "\": texture \"" + k + "\" is not a picture path");
            return;
        }
        // A missing picture is logged by Load and leaves the slot white.
        if (auto t = Texture::Load(v.get<std::string>())) m->SetTexture(k, t);
    });
    return m;
}

std::shared_ptr<Material> Material::Load(const std::string& path) {
    auto& cache = Cache();
    // A stored nullptr is returned as well, so a path that failed is not tried again until
    // ClearCache.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<Material> m;
    if (!Resources::Find(path, ".mat.json")) {
        Log::Error("missing material \"" + path + "\"");
    } else {
        auto text = Resources::ReadFile(path + ".mat.json");
        // An unreadable file is parsed as empty text, which is not valid JSON, so it ends in the
        // same log line and nullptr as a broken one.
        m = Parse(text ? *text : std::string(), path);
    }
    cache[path] = m;  // one log line per material, not per object
    return m;
}

// Materials still held elsewhere live on through their shared_ptr; the next Load of a path reads
// the file anew and gives a different object.
void Material::ClearCache() { Cache().clear(); }

}  // namespace engine
