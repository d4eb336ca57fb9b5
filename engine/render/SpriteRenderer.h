#pragma once
// A flat picture in the object's local x-y plane (seen from -z), sized by the
// sprite's pixels per unit around its pivot. Flips mirror it about the pivot.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteRenderer : public Renderer {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    // Replaces the picture by the one at `path`; a missing picture is logged
    // (once) and leaves no sprite.
    void SetSprite(const std::string& path);

    // Local corners (bottom-left, top-left, top-right, bottom-right) and their
    // texture coordinates, flips applied. False without a sprite.
    bool LocalQuad(Vector3 corners[4], Vector2 uvs[4]) const;
    Bounds bounds() const override;

    // sprite (picture path), pixelsPerUnit, pivot ([x, y] in 0..1 of the picture, default its
    // centre), color, flipX, flipY, and the Renderer settings.
    void Deserialize(const Settings& s) override;
    // A live renderer's picture starts decoding (see Texture::DecodeSoon).
    void Awake() override;
};

}  // namespace engine
