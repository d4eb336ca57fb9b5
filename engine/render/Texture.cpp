#include "engine/render/Texture.h"

#include <SDL_image.h>

#include <cstring>
#include <map>

#include "engine/core/Log.h"
#include "engine/render/GpuObjects.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<Texture>>& Cache() {
    static std::map<std::string, std::shared_ptr<Texture>> c;
    return c;
}
}  // namespace

Texture::Texture(int w, int h, TextureFormat f) : width(w), height(h), format(f) {
    pixels.assign(static_cast<size_t>(w) * h * BytesPerPixel(), 0);
}

Texture::~Texture() { gpu::Release(gpu::Kind::Texture, glHandle, glContext); }

Texture::Texture(const Texture& o)
    : width(o.width), height(o.height), format(o.format), filterMode(o.filterMode), wrapMode(o.wrapMode),
      pixels(o.pixels), version(o.version), name(o.name) {}

Texture& Texture::operator=(const Texture& o) {
    if (this == &o) return *this;
    width = o.width;
    height = o.height;
    format = o.format;
    filterMode = o.filterMode;
    wrapMode = o.wrapMode;
    pixels = o.pixels;
    name = o.name;
    ++version;  // same object, new pixels: upload again
    return *this;
}

int Texture::BytesPerPixel() const {
    switch (format) {
        case TextureFormat::RGBA8: return 4;
        case TextureFormat::R8: return 1;
        case TextureFormat::RFloat: return 4;
    }
    return 4;
}

void Texture::SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    size_t i = (static_cast<size_t>(y) * width + x) * BytesPerPixel();
    if (format == TextureFormat::RGBA8) {
        pixels[i] = r;
        pixels[i + 1] = g;
        pixels[i + 2] = b;
        pixels[i + 3] = a;
    } else if (format == TextureFormat::R8) {
        pixels[i] = r;
    }
}

std::shared_ptr<Texture> Texture::Load(const std::string& path) {
    auto& cache = Cache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    auto file = Resources::Find(path, ".png");
    if (!file) {
        Log::Error("missing picture \"" + path + "\"");
        cache[path] = nullptr;  // one log line per picture, not per frame
        return nullptr;
    }
    SDL_Surface* raw = IMG_Load(file->string().c_str());
    if (!raw) {
        Log::Error("unreadable picture \"" + path + "\": " + IMG_GetError());
        cache[path] = nullptr;
        return nullptr;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
    SDL_FreeSurface(raw);
    if (!s) {
        Log::Error("cannot convert picture \"" + path + "\"");
        cache[path] = nullptr;
        return nullptr;
    }
    auto t = std::make_shared<Texture>(s->w, s->h, TextureFormat::RGBA8);
    t->name = path;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // flip: surfaces are top-down, textures bottom-up
        const uint8_t* src = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        std::memcpy(&t->pixels[static_cast<size_t>(s->h - 1 - y) * s->w * 4], src, static_cast<size_t>(s->w) * 4);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    cache[path] = t;
    return t;
}

std::shared_ptr<Texture> Texture::White() {
    static std::shared_ptr<Texture> w = [] {
        auto t = std::make_shared<Texture>(1, 1, TextureFormat::RGBA8);
        t->SetPixel(0, 0, 255, 255, 255, 255);
        t->name = "white";
        return t;
    }();
    return w;
}

void Texture::ClearCache() { Cache().clear(); }

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> t, float ppu) {
    if (!t) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->w = static_cast<float>(t->width);
    s->h = static_cast<float>(t->height);
    s->pixelsPerUnit = ppu;
    s->name = t->name;
    s->texture = std::move(t);
    return s;
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path, float ppu) {
    return FromTexture(Texture::Load(path), ppu);
}

}  // namespace engine
