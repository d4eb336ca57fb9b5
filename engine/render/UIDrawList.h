#pragma once
// What the UI toolkit asks the renderer to draw each frame: triangles in
// screen pixels (origin bottom left), batched by texture and clip rectangle,
// in drawing order (first batch at the back).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct UIVertex {
    Vector2 position;  // screen pixels, origin bottom left
    Vector2 uv;
    Color color;
};

struct UIDrawBatch {
    std::shared_ptr<Texture> texture;  // nullptr draws untextured (white)
    bool alphaTexture = false;         // single-channel texture used as coverage (glyph atlas)
    bool clip = false;
    Vector4 clipRect{0, 0, 0, 0};      // x, y, w, h in pixels, origin bottom left
    std::vector<UIVertex> vertices;    // three per triangle
};

struct UIDrawList {
    std::vector<UIDrawBatch> batches;
    void Clear() { batches.clear(); }
    // Appends a quad (corners bottom-left, top-left, top-right, bottom-right), merging
    // into the last batch when texture and clip match.
    void AddQuad(const std::shared_ptr<Texture>& texture, bool alphaTexture, const UIVertex quad[4], bool clip,
                 const Vector4& clipRect);
    // Appends a triangle stream (three vertices a triangle), merging like AddQuad.
    void AddTriangles(const std::shared_ptr<Texture>& texture, bool alphaTexture, const UIVertex* vertices,
                      size_t count, bool clip, const Vector4& clipRect);

    // Filled in by the UI toolkit; the renderer calls it once per frame.
    static inline std::function<void(UIDrawList&)> producer;
};

}  // namespace engine
