#pragma once
// Draws every part of a model file with the object's world transform, lit
// like a MeshRenderer in the opaque pass, for the cameras whose culling mask
// has the object's layer. Each part keeps its own colour; `color` multiplies
// all of them (a material, when given, supplies the shader and multiplies too).
//
// The file is read when the model is first drawn or asked for (bounds(),
// model()), so a headless run reads nothing it never draws. A missing or
// broken file logs one line naming it, once; then nothing is drawn.
#include <memory>
#include <string>

#include "engine/render/Model.h"
#include "engine/render/Renderer.h"

namespace engine {

class ModelRenderer : public Renderer {
public:
    Color color = Color::White();

    // The model resource path (without extension); takes effect at the next draw.
    void SetModel(const std::string& path);
    const std::string& modelPath() const { return path_; }
    // The model, read on first use; nullptr when it cannot be read.
    std::shared_ptr<Model> model() const;

    Bounds bounds() const override;

    // model: resource path, color: [r, g, b, a]; plus the Renderer settings.
    void Deserialize(const Settings& s) override;

private:
    std::string path_;
    mutable std::shared_ptr<Model> model_;
    mutable bool resolved_ = false;
};

}  // namespace engine
