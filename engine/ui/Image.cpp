#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"

namespace engine {

REGISTER_COMPONENT(Image);

void Image::Deserialize(const Settings& s) {
    Graphic::Deserialize(s);
    s.Read("preserveAspect", preserveAspect);
    if (s.Has("sprite")) SetSprite(s.String("sprite"));
}

void Image::SetSprite(const std::string& path) {
    spritePath_ = path;
    // A missing picture is logged by the loader. Decoded once the UI draws it
    // (see UIDrawList), so a panel that is not shown costs no decoding.
    sprite = path.empty() ? nullptr : Sprite::Load(path, 100.0f, false);
    SetVerticesDirty();
}

std::shared_ptr<Texture> Image::mainTexture() const { return sprite ? sprite->texture : nullptr; }

// The sprite field is public and may be set without SetVerticesDirty(), so it is compared here.
// Changes inside the same Sprite go unnoticed.
bool Image::NeedsRebuild() const { return sprite != builtSprite_; }

void Image::PopulateMesh(std::vector<UIVertex>& out, float) {
    builtSprite_ = sprite;
    Rect r = RectTransform::LocalRectOf(gameObject);
    Vector2 uv0{0, 0}, uv1{1, 1};
    if (sprite && sprite->texture && sprite->texture->width > 0 && sprite->texture->height > 0) {
        float tw = static_cast<float>(sprite->texture->width), th = static_cast<float>(sprite->texture->height);
        // The sprite's pixel rectangle becomes a fraction of the texture: x = 64 in a 256 wide
        // texture gives 0.25.
        uv0 = {sprite->x / tw, sprite->y / th};
        uv1 = {(sprite->x + sprite->w) / tw, (sprite->y + sprite->h) / th};
        if (preserveAspect && sprite->w > 0 && sprite->h > 0 && r.width > 0 && r.height > 0) {
            // Shrink one side to the picture's aspect, keeping the pivot point where it is.
            float aspect = sprite->w / sprite->h;
            float px = r.width > 0 ? -r.x / r.width : 0.5f, py = r.height > 0 ? -r.y / r.height : 0.5f;
            // A square picture in a 200 x 100 rectangle starting at x = -100 has aspect 1 against
            // 2, so w = 100, px = 0.5 and x becomes -100 + 100 * 0.5 = -50.
            if (r.width / r.height > aspect) {
                float w = r.height * aspect;
                r.x += (r.width - w) * px;
                r.width = w;
            } else {
                float h = r.width / aspect;
                r.y += (r.height - h) * py;
                r.height = h;
            }
        }
    }
    Color c = EffectiveColor();
    UIVertex q[4];
    q[0] = {{r.x, r.y}, {uv0.x, uv0.y}, c};
    q[1] = {{r.x, r.yMax()}, {uv0.x, uv1.y}, c};
    q[2] = {{r.xMax(), r.yMax()}, {uv1.x, uv1.y}, c};
    q[3] = {{r.xMax(), r.y}, {uv1.x, uv0.y}, c};
    for (int i : {0, 1, 2, 0, 2, 3}) out.push_back(q[i]);
}

}  // namespace engine
