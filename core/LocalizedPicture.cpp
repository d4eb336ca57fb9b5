/*
 * Replaces a picture once, at start, with the file named by the folder and the stored "langfile".
 * A UI image takes precedence over a sprite renderer on the same object.
 */
#include "core/LocalizedPicture.h"

#include "core/StoreKeys.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

REGISTER_COMPONENT(LocalizedPicture);

void LocalizedPicture::Deserialize(const engine::Settings& s) { s.Read("folder", folder); }

void LocalizedPicture::Start() {
    s_langfile = engine::PersistentStore::GetString(keys::kLangfile);
    if (folder.empty() || s_langfile.empty()) return;
    const std::string path = folder + s_langfile;
    if (auto* image = GetComponent<engine::Image>()) {
        if (auto sprite = engine::Sprite::Load(path)) image->SetSprite(sprite);
    } else if (auto* sr = GetComponent<engine::SpriteRenderer>()) {
        // Keeping the old sprite's density means a replacement of equal pixel size stays equally
        // large in the world.
        const float ppu = sr->sprite ? sr->sprite->pixelsPerUnit : 100.0f;
        if (auto sprite = engine::Sprite::Load(path, ppu)) sr->sprite = sprite;
    }
}
