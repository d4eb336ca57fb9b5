#pragma once
// A picture in memory (RGBA8 or single-channel). The renderer uploads it when
// first drawn and again whenever `version` changes; headless runs never do.
// A picture loaded from a PNG file knows its size at once; its pixels are
// decoded when first needed (EnsurePixels), ahead of time on the worker pool
// when a GL context exists, so headless runs decode nothing they never draw.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class TextureFormat { RGBA8, R8, RFloat };
enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };

class Texture {
public:
    Texture() = default;
    Texture(int w, int h, TextureFormat f = TextureFormat::RGBA8);
    ~Texture();
    // A copy has the pixels but not the GPU copy (it uploads its own).
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);

    int width = 0, height = 0;
    TextureFormat format = TextureFormat::RGBA8;
    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;
    // Rows bottom-up; RGBA8: 4 bytes, R8: 1, RFloat: 4 (float). Empty until
    // EnsurePixels for a picture still being decoded.
    mutable std::vector<uint8_t> pixels;
    unsigned version = 1;         // bump after changing pixels
    std::string name;
    // The version whose every pixel is known to have full alpha (a PNG with
    // no alpha channel and no transparency); 0 when not known. The renderer
    // draws such a picture without blending, which leaves the same pixels.
    unsigned opaqueVersion = 0;
    bool opaque() const { return opaqueVersion != 0 && opaqueVersion == version; }

    // Renderer-owned GPU handle; 0 until uploaded. glContext tells which GL
    // context the handle belongs to (see engine/render/GpuObjects.h).
    mutable unsigned glHandle = 0;
    mutable unsigned glVersion = 0;
    mutable unsigned glContext = 0;

    int BytesPerPixel() const;
    // Fills `pixels` of a picture whose decoding is pending (waits for or does
    // the decoding); nothing for any other texture. An unreadable file is
    // logged once and leaves the pixels empty (drawn white).
    void EnsurePixels() const;
    bool pixelsPending() const { return pending_ != nullptr; }
    // For the renderer, for a picture whose decoding is pending: hands its
    // rows to `upload` as they are finished (first row, count, their bytes;
    // rows bottom-up as in `pixels`), while a worker decodes it or, when
    // none has started yet, while this thread does; then fills `pixels` as
    // EnsurePixels does. True when every row of the final pixels went
    // through `upload`; false (nothing or only part handed over) when the
    // rows must be taken from `pixels` as usual: the decoding had finished,
    // took the slow path, or failed.
    bool StreamPixels(const std::function<void(int firstRow, int rows, const uint8_t* bytes)>& upload) const;
    // For the renderer, once the pixels are on the GPU: a picture read from
    // its file and never changed lets go of its pixels (decoded again from
    // the file when they are needed, by EnsurePixels as before). Others keep them.
    void ReleasePixels() const;
    void SetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void Apply() { ++version; }

    // "path.png" under the content root, cached for the run; nullptr and one
    // log line when the picture is missing or unreadable. With a GL context
    // its decoding starts on the worker pool at once, unless `decodeAhead` is
    // false: then it waits for DecodeSoon or its first draw, so a picture of
    // a panel that is never shown is never decoded.
    static std::shared_ptr<Texture> Load(const std::string& path, bool decodeAhead = true);
    // A picture about to be drawn: its decoding starts on the worker pool now
    // (once), when there is a GL context; nothing for any other texture.
    void DecodeSoon() const;
    // A 1x1 white texture, for untextured drawing.
    static std::shared_ptr<Texture> White();
    static void ClearCache();
    // Pixels decoded from picture files so far in this process.
    static long DecodedPixels();

private:
    struct PendingDecode;
    mutable std::shared_ptr<PendingDecode> pending_;
    // The file a deferred picture decodes from; cleared when its pixels change.
    std::string file_;
};

// A rectangle of a texture shown as a sprite or UI image.
struct Sprite {
    std::shared_ptr<Texture> texture;
    float x = 0, y = 0, w = 0, h = 0;  // pixel rectangle in the texture (bottom-left origin)
    float pivotX = 0.5f, pivotY = 0.5f;
    float pixelsPerUnit = 100.0f;
    std::string name;

    // The whole picture at "path" as a sprite; nullptr when it cannot be loaded.
    static std::shared_ptr<Sprite> Load(const std::string& path, float pixelsPerUnit = 100.0f,
                                        bool decodeAhead = true);
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> t, float pixelsPerUnit = 100.0f);
};

}  // namespace engine
