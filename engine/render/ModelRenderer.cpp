/*
 * Turns a resource path into a shared model on demand: SetModel only drops the old result, and the
 * next model() call, from drawing or bounds(), does the loading.
 */
#include "engine/render/ModelRenderer.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"

namespace engine {

REGISTER_COMPONENT(ModelRenderer);

void ModelRenderer::SetModel(const std::string& path) {
    path_ = path;
    model_.reset();
    resolved_ = false;
}

std::shared_ptr<Model> ModelRenderer::model() const {
    if (!resolved_) {
        // Set before the load, so an empty path or a failed load is remembered as null and not
        // tried again until SetModel runs.
        resolved_ = true;
        if (!path_.empty()) model_ = Model::Load(path_);
    }
    return model_;
}

Bounds ModelRenderer::bounds() const {
    auto m = model();
    if (!m) {
        Bounds b;
        b.center = transform()->position();
        return b;
    }
    return m->bounds().Transformed(transform()->localToWorldMatrix());
}

void ModelRenderer::Deserialize(const Settings& s) {
    Renderer::Deserialize(s);
    s.Read("color", color);
    SetModel(s.String("model", ""));
}

}  // namespace engine
