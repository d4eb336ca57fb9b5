#pragma once
// A picture or a plain colour filling its rectangle (simple type).
//
// Scene settings: "sprite" content path of a picture (without ".png"), "color",
// "raycastTarget" (default true), "preserveAspect" bool.
#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false;

    void Deserialize(const Settings& s) override;
    void SetSprite(std::shared_ptr<Sprite> s) { sprite = std::move(s); SetVerticesDirty(); }
    // Loads "path.png"; a missing picture logs once and leaves the image untextured.
    void SetSprite(const std::string& path);
    const std::string& spritePath() const { return spritePath_; }

    std::shared_ptr<Texture> mainTexture() const override;

protected:
    void PopulateMesh(std::vector<UIVertex>& out, float pixelsPerUnit) override;
    bool NeedsRebuild() const override;

private:
    std::string spritePath_;
    std::shared_ptr<Sprite> builtSprite_;
};

}  // namespace engine
