#include "engine/render/TextureUpload.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GpuObjects.h"
#include "engine/render/Mipmaps.h"
#include "engine/render/Texture.h"

namespace engine::rendergl {

void WarnOnce(const std::string& message) {
    static std::set<std::string> said;
    if (said.insert(message).second) Log::Warning(message);
}

namespace {

// Pictures of this many pixels and more go up while they are decoded.
constexpr long kStreamedUploadPixels = 1 << 20;

// Immutable texture storage (core in 4.2 and in ES 3.0, or the extension).
bool HasTextureStorage() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    static const bool has = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
    return has;
#endif
}

}  // namespace

// Uploads the picture when it is new to this context or changed since.
GLuint TextureName(const Texture* t) {
    if (!t) t = Texture::White().get();
    unsigned ctx = gpu::CurrentContext();
    if (!ctx) return 0;
    if (t->glContext != ctx || t->glHandle == 0) {
        GLuint h = 0;
        glGenTextures(1, &h);
        t->glHandle = h;
        t->glContext = ctx;
        t->glVersion = 0;
    }
    if (t->glVersion == t->version) return t->glHandle;
    t->glVersion = t->version;
    glBindTexture(GL_TEXTURE_2D, t->glHandle);
    if (HasTextureStorage()) {
        GLint immutable = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_IMMUTABLE_FORMAT, &immutable);
        if (immutable) {  // fixed storage cannot take new pixels of any size: a new name
            GLuint fresh = 0;
            glDeleteTextures(1, &t->glHandle);
            glGenTextures(1, &fresh);
            t->glHandle = fresh;
            glBindTexture(GL_TEXTURE_2D, fresh);
        }
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum internal = GL_RGBA8, format = GL_RGBA, type = GL_UNSIGNED_BYTE;
    if (t->format == TextureFormat::R8) internal = GL_R8, format = GL_RED;
    if (t->format == TextureFormat::RFloat) internal = GL_R32F, format = GL_RED, type = GL_FLOAT;
    const bool point = t->filterMode == FilterMode::Point;
    auto levelsOf = [](int w, int h) {
        int levels = 1;
        for (; w > 1 || h > 1; w = std::max(1, w / 2), h = std::max(1, h / 2)) ++levels;
        return levels;
    };
    // A large picture still being decoded goes up row by row as its decoder
    // finishes them, so the upload overlaps the decoding.
    bool streamed = false;
    if (t->pixelsPending() && t->format == TextureFormat::RGBA8 && !point && HasTextureStorage() &&
        static_cast<long>(t->width) * t->height >= kStreamedUploadPixels) {
        glTexStorage2D(GL_TEXTURE_2D, levelsOf(t->width, t->height), internal, t->width, t->height);
        streamed = t->StreamPixels([&](int first, int rows, const uint8_t* bytes) {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, t->width, rows, format, type, bytes);
        });
        if (!streamed) {  // the storage is fixed: start again on a fresh name
            glDeleteTextures(1, &t->glHandle);
            GLuint fresh = 0;
            glGenTextures(1, &fresh);
            t->glHandle = fresh;
            glBindTexture(GL_TEXTURE_2D, fresh);
        }
    }
    t->EnsurePixels();
    size_t need = static_cast<size_t>(std::max(0, t->width)) * std::max(0, t->height) * t->BytesPerPixel();
    bool ok = t->width > 0 && t->height > 0 && t->pixels.size() >= need;
    if (!ok) {
        WarnOnce("texture \"" + t->name + "\" has no pixels for its size; drawn white");
        const uint8_t white[4] = {255, 255, 255, 255};
        const float one = 1.0f;
        glTexImage2D(GL_TEXTURE_2D, 0, internal, 1, 1, 0, format, type,
                     t->format == TextureFormat::RFloat ? static_cast<const void*>(&one) : white);
    }
    // Mipmaps keep shrunk pictures and far text smooth; lookup tables stay exact.
    bool mips = ok && !point && t->format != TextureFormat::RFloat && (t->width > 1 || t->height > 1);
    // 8-bit levels from the CPU go into storage made for the whole chain at
    // once where the context has it: a driver that allocated level 0 alone
    // copies every level again at the first draw.
    const bool storage =
        ok && mips && (t->format == TextureFormat::RGBA8 || t->format == TextureFormat::R8) && HasTextureStorage();
    if (streamed) {
        // Level 0 is up; the storage holds the whole chain.
    } else if (storage) {
        glTexStorage2D(GL_TEXTURE_2D, levelsOf(t->width, t->height), internal, t->width, t->height);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, format, type, t->pixels.data());
    } else if (ok) {
        glTexImage2D(GL_TEXTURE_2D, 0, internal, t->width, t->height, 0, format, type, t->pixels.data());
    }
    // 8-bit pictures get their levels from a box filter here: a software GL
    // spends far longer drawing them.
    if (mips && t->format != TextureFormat::RGBA8 && t->format != TextureFormat::R8) glGenerateMipmap(GL_TEXTURE_2D);
    else if (mips) UploadMipLevels(*t, internal, format, type, storage);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    GLint wrap = t->wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // The GPU has its copy (and the driver its own): a picture from a file
    // need not keep a third in memory.
    t->ReleasePixels();
    return t->glHandle;
}

}  // namespace engine::rendergl
