#pragma once
// A shader name and its named properties: floats, vectors, colours and
// textures. Loaded from "<path>.mat.json":
//   {"shader": "Lit", "transparent": false, "doubleSided": false, "renderQueue": 0,
//    "stencilMark": 0, "stencilSkip": 0,
//    "floats": {"_Glossiness": 0.3}, "colors": {"_Color": [1, 0.5, 0.2, 1]},
//    "vectors": {"_WaveSpeed": [0.1, -0.1, 0.1, 0.1]}, "textures": {"_MainTex": "Gallery/crate"}}
// Colours are [r, g, b(, a)] in 0..1 or "#rrggbb(aa)"; textures are picture paths.
// Opaque materials draw first with depth writes; transparent ones draw with the
// sprites, blended, in sorting order.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
public:
    explicit Material(std::string shaderName = "Lit") : shader(std::move(shaderName)) {}

    std::string shader;
    std::string name;
    bool transparent = false;
    bool doubleSided = false;
    int renderQueue = 0;  // opaque: lower first; transparent materials follow sorting order
    // Stencil bits (1..128) of the opaque pass, cleared with each camera's
    // depth: where a material with stencilMark draws it sets those bits; a
    // material with stencilSkip draws only where its bits are still clear.
    // Water under other water uses them to leave out what the upper water
    // covers before any fragment of it is shaded.
    int stencilMark = 0;
    int stencilSkip = 0;

    void SetFloat(const std::string& property, float value) { floats_[property] = value; }
    void SetVector(const std::string& property, const Vector4& value) { vectors_[property] = value; }
    void SetColor(const std::string& property, const Color& value) { colors_[property] = value; }
    void SetTexture(const std::string& property, std::shared_ptr<Texture> texture) {
        textures_[property] = std::move(texture);
    }
    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    Vector4 GetVector(const std::string& property, const Vector4& fallback = {0, 0, 0, 0}) const;
    Color GetColor(const std::string& property, const Color& fallback = Color::White()) const;
    std::shared_ptr<Texture> GetTexture(const std::string& property) const;
    bool HasProperty(const std::string& property) const;

    // "_Color" and "_MainTex", the main colour and picture of the built-in shaders.
    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Vector4>& vectors() const { return vectors_; }
    const std::map<std::string, Color>& colors() const { return colors_; }
    const std::map<std::string, std::shared_ptr<Texture>>& textures() const { return textures_; }

    // A shared material, cached for the run; nullptr and one log line when the
    // file is missing or broken. Change a copy (Renderer::material()) per object.
    static std::shared_ptr<Material> Load(const std::string& path);
    // Reads a material from its JSON text; nullptr and a log line when broken.
    static std::shared_ptr<Material> Parse(const std::string& jsonText, const std::string& source);
    std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
    static void ClearCache();

private:
    std::map<std::string, float> floats_;
    std::map<std::string, Vector4> vectors_;
    std::map<std::string, Color> colors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
