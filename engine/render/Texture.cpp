#include "engine/render/Texture.h"

#include <SDL_image.h>
#include <png.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/WorkerPool.h"
#include "engine/render/GpuObjects.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {
std::map<std::string, std::shared_ptr<Texture>>& Cache() {
    static std::map<std::string, std::shared_ptr<Texture>> c;
    return c;
}
std::atomic<long> g_decodedPixels{0};
}  // namespace

Texture::Texture(int w, int h, TextureFormat f) : width(w), height(h), format(f) {
    pixels.assign(static_cast<size_t>(w) * h * BytesPerPixel(), 0);
}

Texture::~Texture() { gpu::Release(gpu::Kind::Texture, glHandle, glContext); }

Texture::Texture(const Texture& o)
    : width(o.width), height(o.height), format(o.format), filterMode(o.filterMode), wrapMode(o.wrapMode),
      pixels((o.EnsurePixels(), o.pixels)), version(o.version), name(o.name) {}

Texture& Texture::operator=(const Texture& o) {
    if (this == &o) return *this;
    o.EnsurePixels();
    pending_.reset();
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
    EnsurePixels();
    if (pixels.empty()) return;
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

namespace {
// Decodes a PNG file straight into RGBA8 rows bottom-up (libpng's simplified
// reader; no intermediate surfaces); false and a message when it cannot.
bool DecodePng(const std::string& file, int& w, int& h, std::vector<uint8_t>& out, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    out.resize(PNG_IMAGE_SIZE(image));
    // A negative stride writes the rows bottom-up, as textures keep them.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, out.data(), stride, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    g_decodedPixels += static_cast<long>(w) * h;
    return true;
}

// Decodes a picture file to RGBA8 rows bottom-up; false and a message when it cannot.
bool DecodeFile(const std::string& file, int& w, int& h, std::vector<uint8_t>& out, std::string& error) {
    SDL_Surface* raw = IMG_Load(file.c_str());
    if (!raw) {
        error = IMG_GetError();
        return false;
    }
    g_decodedPixels += static_cast<long>(raw->w) * raw->h;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R,G,B,A
    SDL_FreeSurface(raw);
    if (!s) {
        error = "cannot convert";
        return false;
    }
    w = s->w;
    h = s->h;
    out.resize(static_cast<size_t>(w) * h * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        // flip: surfaces are top-down, textures bottom-up
        const uint8_t* src = static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        std::memcpy(&out[static_cast<size_t>(h - 1 - y) * w * 4], src, static_cast<size_t>(w) * 4);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

uint32_t BigEndian(const unsigned char* b) {
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

// Width and height of a PNG that can be decoded later exactly as SDL_image
// would read it now: 8-bit RGB or RGBA, not interlaced, and no chunk before
// the image data that changes colours (gamma, profiles, palette,
// transparency). False for anything else, which is read at once as before.
bool DeferrablePng(const std::string& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[33];
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(b, kSignature, 8) != 0 || BigEndian(b + 8) != 13 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    const uint32_t W = BigEndian(b + 16), H = BigEndian(b + 20);
    const int depth = b[24], colour = b[25], interlace = b[28];
    if (W == 0 || H == 0 || W > 1u << 16 || H > 1u << 16 || depth != 8 || (colour != 2 && colour != 6) || interlace != 0)
        return false;
    for (;;) {
        unsigned char c[8];
        if (!in.read(reinterpret_cast<char*>(c), sizeof c)) return false;
        const std::string type(reinterpret_cast<const char*>(c + 4), 4);
        if (type == "IDAT") break;
        if (type == "gAMA" || type == "iCCP" || type == "sRGB" || type == "cHRM" || type == "sBIT" ||
            type == "tRNS" || type == "PLTE")
            return false;
        if (!in.seekg(static_cast<std::streamoff>(BigEndian(c)) + 4, std::ios::cur)) return false;
    }
    w = static_cast<int>(W);
    h = static_cast<int>(H);
    return true;
}
}  // namespace

struct Texture::PendingDecode {
    std::string file, path;
    std::mutex m;
    std::condition_variable cv;
    enum class State { Queued, Running, Done } state = State::Queued;
    bool ok = false;
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    std::string error;

    // Runs the decoding unless another thread has taken it; true when it did.
    bool Run() {
        {
            std::lock_guard<std::mutex> lock(m);
            if (state != State::Queued) return false;
            state = State::Running;
        }
        int dw = 0, dh = 0;
        std::vector<uint8_t> out;
        std::string err;
        const bool good = DecodePng(file, dw, dh, out, err);
        {
            std::lock_guard<std::mutex> lock(m);
            ok = good;
            w = dw;
            h = dh;
            pixels = std::move(out);
            error = std::move(err);
            state = State::Done;
        }
        cv.notify_all();
        return true;
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return state == State::Done; });
    }
};

void Texture::EnsurePixels() const {
    if (!pending_) return;
    std::shared_ptr<PendingDecode> p = std::move(pending_);
    pending_.reset();
    if (!p->Run()) p->Wait();
    if (!p->ok) {
        Log::Error("unreadable picture \"" + p->path + "\": " + p->error);
        pixels.clear();
    } else if (p->w != width || p->h != height) {
        Log::Error("unreadable picture \"" + p->path + "\": its header and its pixels disagree on the size");
        pixels.clear();
    } else {
        pixels = std::move(p->pixels);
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
    int w = 0, h = 0;
    if (DeferrablePng(file->string(), w, h)) {
        auto t = std::make_shared<Texture>();
        t->width = w;
        t->height = h;
        t->format = TextureFormat::RGBA8;
        t->name = path;
        t->pending_ = std::make_shared<PendingDecode>();
        t->pending_->file = file->string();
        t->pending_->path = path;
        // With a GL context the picture will be drawn soon: decode it meanwhile.
        if (gpu::CurrentContext() != 0) WorkerPool::QueueUserWorkItem([p = t->pending_] { p->Run(); });
        cache[path] = t;
        return t;
    }
    // Anything else (or not a PNG by its header): read at once, as SDL_image reads it.
    std::vector<uint8_t> pixels;
    std::string error;
    if (!DecodeFile(file->string(), w, h, pixels, error)) {
        Log::Error("unreadable picture \"" + path + "\": " + error);
        cache[path] = nullptr;
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    t->name = path;
    t->pixels = std::move(pixels);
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

long Texture::DecodedPixels() { return g_decodedPixels.load(); }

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
