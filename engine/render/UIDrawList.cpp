/*
 * Gathers UI triangles and quads in the order they are added, merging neighbours that share
 * texture, alpha flag and clip into one batch's vertex list.
 */
#include "engine/render/UIDrawList.h"

namespace engine {

namespace {
// Compares with the last batch alone, which keeps the drawing order: textures A, B, A make three
// batches. The reference points into `batches`, so use it before another batch is added.
UIDrawBatch& BatchFor(std::vector<UIDrawBatch>& batches, const std::shared_ptr<Texture>& texture, bool alphaTexture,
                      bool clip, const Vector4& clipRect) {
    // Unclipped pieces share a batch even when their clipRect values differ.
    if (batches.empty() || batches.back().texture != texture || batches.back().alphaTexture != alphaTexture ||
        batches.back().clip != clip || (clip && batches.back().clipRect != clipRect)) {
        // The whole list is made before the first batch is drawn: every
        // picture it shows is decoding on the pool meanwhile.
        if (texture) texture->DecodeSoon();
        UIDrawBatch b;
        b.texture = texture;
        b.alphaTexture = alphaTexture;
        b.clip = clip;
        b.clipRect = clipRect;
        batches.push_back(std::move(b));
    }
    return batches.back();
}
}  // namespace

void UIDrawList::AddTriangles(const std::shared_ptr<Texture>& texture, bool alphaTexture, const UIVertex* vertices,
                              size_t count, bool clip, const Vector4& clipRect) {
    // Drops a trailing partial triangle (8 vertices become 6); returning on zero here keeps
    // BatchFor from adding an empty batch.
    count -= count % 3;
    if (count == 0) return;
    auto& v = BatchFor(batches, texture, alphaTexture, clip, clipRect).vertices;
    v.insert(v.end(), vertices, vertices + count);
}

void UIDrawList::AddQuad(const std::shared_ptr<Texture>& texture, bool alphaTexture, const UIVertex q[4], bool clip,
                         const Vector4& clipRect) {
    auto& v = BatchFor(batches, texture, alphaTexture, clip, clipRect).vertices;
    // Triangles 0-1-2 and 0-2-3 share the q[0]-q[2] diagonal, so the corners must run in order
    // around the quad.
    v.push_back(q[0]);
    v.push_back(q[1]);
    v.push_back(q[2]);
    v.push_back(q[0]);
    v.push_back(q[2]);
    v.push_back(q[3]);
}

}  // namespace engine
