/*
 * Turns a sprite's pixel rectangle, pivot and flips into a local quad with texture coordinates,
 * and derives the world bounds from that same quad.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"

namespace engine {

REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::SetSprite(const std::string& path) {
    // Read before the sprite is replaced, so the new picture keeps the old one's scale.
    float ppu = sprite ? sprite->pixelsPerUnit : 100.0f;
    sprite = Sprite::Load(path, ppu);
}

void SpriteRenderer::Awake() {
    if (sprite && sprite->texture) sprite->texture->DecodeSoon();
}

bool SpriteRenderer::LocalQuad(Vector3 c[4], Vector2 uv[4]) const {
    if (!sprite || !sprite->texture || sprite->w <= 0 || sprite->h <= 0) return false;
    const Sprite& s = *sprite;
    float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.0f;
    float w = s.w / ppu, h = s.h / ppu;
    // A 200x100 sprite at 100 pixels per unit with pivot (0.5, 0) spans x -1..1 and y 0..1.
    float x0 = -s.pivotX * w, x1 = x0 + w;
    float y0 = -s.pivotY * h, y1 = y0 + h;
    // The corners move while their texture coordinates stay, which mirrors the picture. A single
    // flip also reverses the winding.
    if (flipX) { x0 = -x0; x1 = -x1; }
    if (flipY) { y0 = -y0; y1 = -y1; }
    c[0] = {x0, y0, 0};
    c[1] = {x0, y1, 0};
    c[2] = {x1, y1, 0};
    c[3] = {x1, y0, 0};
    float tw = static_cast<float>(s.texture->width), th = static_cast<float>(s.texture->height);
    float u0 = s.x / tw, u1 = (s.x + s.w) / tw, v0 = s.y / th, v1 = (s.y + s.h) / th;
    uv[0] = {u0, v0};
    uv[1] = {u0, v1};
    uv[2] = {u1, v1};
    uv[3] = {u1, v0};
    return true;
}

Bounds SpriteRenderer::bounds() const {
    Vector3 c[4];
    Vector2 uv[4];
    Bounds b;
    // Without a drawable quad the box stays at the object's position.
    b.center = transform()->position();
    if (!LocalQuad(c, uv)) return b;
    Bounds local;
    // After a flip c[0] may exceed c[2], so the corners are sorted per axis.
    local.SetMinMax(glm::min(c[0], c[2]), glm::max(c[0], c[2]));
    return local.Transformed(transform()->localToWorldMatrix());
}

void SpriteRenderer::Deserialize(const Settings& s) {
    Renderer::Deserialize(s);
    float ppu = s.Float("pixelsPerUnit", 100.0f);
    std::string path = s.String("sprite", "");
    // Decoded once the renderer is live (Awake): none for an object that is off.
    if (!path.empty()) sprite = Sprite::Load(path, ppu, false);
    if (sprite && s.Has("pivot")) {
        Vector2 pivot{sprite->pivotX, sprite->pivotY};
        s.Read("pivot", pivot);
        sprite->pivotX = pivot.x;
        sprite->pivotY = pivot.y;
    }
    s.Read("color", color);
    s.Read("flipX", flipX);
    s.Read("flipY", flipY);
}

}  // namespace engine
