#include "engine/render/RenderService.h"

#include <epoxy/gl.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuObjects.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/time/Time.h"
#include "engine/render/UIDrawList.h"

namespace engine {

REGISTER_SERVICE(RenderService, ServiceRank::Render);

namespace {

struct StreamVertex {
    float x, y, z;
    float u, v;
    float r, g, b, a;
};

enum Builtin {
    kModel, kView, kProjection, kMVP, kNormalMatrix, kCameraPosition, kLightDirection, kLightColor,
    kAmbientColor, kTime, kScreenSize, kInverseViewProjection, kAlphaTexture, kSkyViewProjection, kBuiltinCount
};
const char* const kBuiltinNames[kBuiltinCount] = {
    "u_Model", "u_View", "u_Projection", "u_MVP", "u_NormalMatrix", "u_CameraPosition", "u_LightDirection",
    "u_LightColor", "u_AmbientColor", "u_Time", "u_ScreenSize", "u_InverseViewProjection", "u_AlphaTexture",
    "u_SkyViewProjection"};

bool WantsWhite(const std::string& name) {
    return name.find("Color") != std::string::npos || name.find("Tint") != std::string::npos;
}

void WarnOnce(const std::string& message) {
    static std::set<std::string> said;
    if (said.insert(message).second) Log::Warning(message);
}

// One level from the one before: the 2x2 box average (rounded; a last odd
// row or column averages what there is). B bytes per pixel.
template <int B>
void HalveLevel(const uint8_t* src, int w, int h, uint8_t* dst, int nw, int nh) {
    for (int y = 0; y < nh; ++y) {
        const uint8_t* r0 = src + static_cast<size_t>(std::min(2 * y, h - 1)) * w * B;
        const uint8_t* r1 = src + static_cast<size_t>(std::min(2 * y + 1, h - 1)) * w * B;
        uint8_t* o = dst + static_cast<size_t>(y) * nw * B;
        const int pairs = std::min(nw, w / 2);  // x with both 2x and 2x + 1 inside
        int x = 0;
#if defined(__SSE2__)
        if constexpr (B == 4) {
            // Two output pixels a step, the same sums in 16-bit lanes.
            const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
            for (; x + 2 <= pairs; x += 2) {
                const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + 2 * x * B));
                const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + 2 * x * B));
                const __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
                const __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
                const __m128i sumLo = _mm_add_epi16(lo, _mm_srli_si128(lo, 8));
                const __m128i sumHi = _mm_add_epi16(hi, _mm_srli_si128(hi, 8));
                const __m128i avg = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(sumLo, sumHi), two), 2);
                _mm_storel_epi64(reinterpret_cast<__m128i*>(o + x * B), _mm_packus_epi16(avg, zero));
            }
        }
#endif
        for (; x < pairs; ++x)
            for (int c = 0; c < B; ++c)
                o[x * B + c] = static_cast<uint8_t>(
                    (r0[2 * x * B + c] + r0[(2 * x + 1) * B + c] + r1[2 * x * B + c] + r1[(2 * x + 1) * B + c] + 2) / 4);
        for (int x = pairs; x < nw; ++x) {
            const int x0 = std::min(2 * x, w - 1) * B, x1 = std::min(2 * x + 1, w - 1) * B;
            for (int c = 0; c < B; ++c)
                o[x * B + c] = static_cast<uint8_t>((r0[x0 + c] + r0[x1 + c] + r1[x0 + c] + r1[x1 + c] + 2) / 4);
        }
    }
}

// Levels 1.. of an 8-bit picture, each halved from the one before.
void UploadMipLevels(const Texture& t, GLenum internal, GLenum format, GLenum type, bool storage) {
    const int bpp = t.BytesPerPixel();
    std::vector<uint8_t> level, next;
    const uint8_t* src = t.pixels.data();
    int w = t.width, h = t.height;
    for (int l = 1; w > 1 || h > 1; ++l) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        next.resize(static_cast<size_t>(nw) * nh * bpp);
        if (bpp == 4) HalveLevel<4>(src, w, h, next.data(), nw, nh);
        else HalveLevel<1>(src, w, h, next.data(), nw, nh);
        if (storage) glTexSubImage2D(GL_TEXTURE_2D, l, 0, 0, nw, nh, format, type, next.data());
        else glTexImage2D(GL_TEXTURE_2D, l, internal, nw, nh, 0, format, type, next.data());
        level.swap(next);
        src = level.data();
        w = nw;
        h = nh;
    }
}

// Pictures of this many pixels and more go up while they are decoded.
constexpr long kStreamedUploadPixels = 1 << 20;

// Immutable texture storage (core in 4.2, or the extension).
bool HasTextureStorage() {
    static const bool has = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
    return has;
}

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

struct Program {
    GLuint id = 0;
    unsigned revision = 0;
    bool failed = false;
    std::string vertex, fragment;  // the sources it was built from
    GLint builtin[kBuiltinCount];
    struct Uniform {
        std::string name;
        GLint location;
        GLenum type;
    };
    std::vector<Uniform> material;  // uniforms named "_..."
};

std::string WithVersion(const std::string& src) {
    if (src.find("#version") != std::string::npos) return src;
    return "#version 330 core\n" + src;
}

GLuint CompileStage(GLenum stage, const std::string& src, std::string& log) {
    GLuint s = glCreateShader(stage);
    std::string full = WithVersion(src);
    const char* p = full.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        GLsizei n = 0;
        glGetShaderInfoLog(s, sizeof buf, &n, buf);
        log = std::string(buf, static_cast<size_t>(n));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool Build(Program& p, const std::string& name, const Shader::Source& src) {
    std::string log;
    GLuint vs = CompileStage(GL_VERTEX_SHADER, src.vertex, log);
    GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, src.fragment, log) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        Log::Error("shader \"" + name + "\" does not compile: " + log);
        return false;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    // Sources without layout qualifiers get the same slots.
    glBindAttribLocation(prog, 0, "a_Position");
    glBindAttribLocation(prog, 1, "a_Normal");
    glBindAttribLocation(prog, 2, "a_UV");
    glBindAttribLocation(prog, 3, "a_Color");
    glLinkProgram(prog);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        GLsizei n = 0;
        glGetProgramInfoLog(prog, sizeof buf, &n, buf);
        Log::Error("shader \"" + name + "\" does not link: " + std::string(buf, static_cast<size_t>(n)));
        glDeleteProgram(prog);
        return false;
    }
    p.id = prog;
    for (int i = 0; i < kBuiltinCount; ++i) p.builtin[i] = glGetUniformLocation(prog, kBuiltinNames[i]);
    p.material.clear();
    GLint count = 0;
    glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char buf[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(prog, static_cast<GLuint>(i), sizeof buf, &len, &size, &type, buf);
        std::string u(buf, static_cast<size_t>(len));
        if (u.empty() || u[0] != '_') continue;
        p.material.push_back({u, glGetUniformLocation(prog, u.c_str()), type});
    }
    return true;
}

// The per-draw values every program may read.
struct Frame {
    Matrix4x4 view{1.0f}, projection{1.0f}, viewProjection{1.0f}, inverseViewProjection{1.0f};
    Vector3 cameraPosition{0, 0, 0};
    Vector3 lightDirection{0, 1, 0};
    Vector3 lightColor{0, 0, 0};
    Vector3 ambient{1, 1, 1};
    Vector4 screen{1, 1, 1, 1};
};

void SetBuiltins(const Program& p, const Frame& f, const Matrix4x4& model) {
    const GLint* b = p.builtin;
    if (b[kModel] >= 0) glUniformMatrix4fv(b[kModel], 1, GL_FALSE, &model[0][0]);
    if (b[kView] >= 0) glUniformMatrix4fv(b[kView], 1, GL_FALSE, &f.view[0][0]);
    if (b[kProjection] >= 0) glUniformMatrix4fv(b[kProjection], 1, GL_FALSE, &f.projection[0][0]);
    if (b[kMVP] >= 0) {
        Matrix4x4 mvp = f.viewProjection * model;
        glUniformMatrix4fv(b[kMVP], 1, GL_FALSE, &mvp[0][0]);
    }
    if (b[kNormalMatrix] >= 0) {
        glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(model)));
        glUniformMatrix3fv(b[kNormalMatrix], 1, GL_FALSE, &n[0][0]);
    }
    if (b[kInverseViewProjection] >= 0)
        glUniformMatrix4fv(b[kInverseViewProjection], 1, GL_FALSE, &f.inverseViewProjection[0][0]);
    if (b[kCameraPosition] >= 0) glUniform3fv(b[kCameraPosition], 1, &f.cameraPosition[0]);
    if (b[kLightDirection] >= 0) glUniform3fv(b[kLightDirection], 1, &f.lightDirection[0]);
    if (b[kLightColor] >= 0) glUniform3fv(b[kLightColor], 1, &f.lightColor[0]);
    if (b[kAmbientColor] >= 0) glUniform3fv(b[kAmbientColor], 1, &f.ambient[0]);
    if (b[kTime] >= 0) glUniform1f(b[kTime], static_cast<float>(Time::realtimeSinceStartup));
    if (b[kScreenSize] >= 0) glUniform4fv(b[kScreenSize], 1, &f.screen[0]);
}

Vector4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Every material uniform of the program gets the material's value or its reset value.
void SetMaterial(const Program& p, const Material* m, int firstUnit = 0) {
    int unit = firstUnit;
    for (const auto& u : p.material) {
        const std::string& n = u.name;
        switch (u.type) {
            case GL_FLOAT: glUniform1f(u.location, m ? m->GetFloat(n, 0.0f) : 0.0f); break;
            case GL_INT:
            case GL_BOOL: glUniform1i(u.location, m ? static_cast<int>(m->GetFloat(n, 0.0f)) : 0); break;
            case GL_FLOAT_VEC2:
            case GL_FLOAT_VEC3:
            case GL_FLOAT_VEC4: {
                Vector4 v = WantsWhite(n) ? Vector4(1, 1, 1, 1) : Vector4(0, 0, 0, 0);
                const std::string suffix = "_TexelSize";
                if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0) {
                    auto t = m ? m->GetTexture(n.substr(0, n.size() - suffix.size())) : nullptr;
                    float w = t ? static_cast<float>(std::max(1, t->width)) : 1.0f;
                    float h = t ? static_cast<float>(std::max(1, t->height)) : 1.0f;
                    v = {1.0f / w, 1.0f / h, w, h};
                } else if (m) {
                    auto c = m->colors().find(n);
                    if (c != m->colors().end()) v = ToVec4(c->second);
                    else if (auto vv = m->vectors().find(n); vv != m->vectors().end()) v = vv->second;
                }
                if (u.type == GL_FLOAT_VEC2) glUniform2f(u.location, v.x, v.y);
                else if (u.type == GL_FLOAT_VEC3) glUniform3f(u.location, v.x, v.y, v.z);
                else glUniform4f(u.location, v.x, v.y, v.z, v.w);
                break;
            }
            case GL_SAMPLER_2D: {
                auto t = m ? m->GetTexture(n) : nullptr;
                glActiveTexture(GL_TEXTURE0 + unit);
                glBindTexture(GL_TEXTURE_2D, TextureName(t.get()));
                glUniform1i(u.location, unit);
                ++unit;
                break;
            }
            default: break;
        }
    }
    glActiveTexture(GL_TEXTURE0);
}

// Vertices of one face of the sky box, seen from inside: +z, -z, +x, -x, +y, -y.
void SkyFace(int face, std::vector<float>& out) {
    static const Vector3 centre[6] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}};
    static const Vector3 right[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}};
    static const Vector3 up[6] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    const Vector3& c = centre[face];
    const Vector3& r = right[face];
    const Vector3& u = up[face];
    Vector3 p[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
    Vector2 t[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i : {0, 1, 2, 0, 2, 3}) out.insert(out.end(), {p[i].x, p[i].y, p[i].z, t[i].x, t[i].y});
}

}  // namespace

struct RenderService::Gl {
    unsigned context = 0;
    std::unordered_map<std::string, Program> programs;
    GLuint streamVao = 0, streamVbo = 0;
    size_t streamCapacity = 0;
    GLuint emptyVao = 0;
    GLuint skyVao = 0, skyVbo = 0;
    std::vector<StreamVertex> stream;
    UIDrawList ui;
    std::shared_ptr<Material> defaultMaterial = std::make_shared<Material>("Lit");

    // The scene's drawables this frame.
    std::vector<SpriteRenderer*> sprites;
    std::vector<MeshRenderer*> meshes;
    std::vector<ModelRenderer*> models;
    std::vector<ParticleBurst*> bursts;

    struct Item {
        int layer = 0, order = 0;
        float distance = 0;
        size_t sequence = 0;
        enum Kind { Sprite, Text, Particles, Mesh } kind = Sprite;
        Renderer* renderer = nullptr;
    };
    std::vector<Item> items;
    struct Run {
        bool mesh = false;
        GLint first = 0;
        GLsizei count = 0;
        const Texture* texture = nullptr;
        bool alpha = false, additive = false;
        MeshRenderer* renderer = nullptr;
    };
    std::vector<Run> runs;

    ~Gl() { Release(); }

    void Release() {
        if (!context || context != gpu::CurrentContext()) return;  // the context took them
        for (auto& [name, p] : programs)
            if (p.id) glDeleteProgram(p.id);
        GLuint vaos[3] = {streamVao, emptyVao, skyVao};
        glDeleteVertexArrays(3, vaos);
        GLuint bufs[2] = {streamVbo, skyVbo};
        glDeleteBuffers(2, bufs);
    }

    void EnsureContext() {
        unsigned ctx = gpu::CurrentContext();
        if (ctx == context) return;
        context = ctx;
        programs.clear();
        streamCapacity = 0;
        glGenVertexArrays(1, &streamVao);
        glGenBuffers(1, &streamVbo);
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        const GLsizei stride = sizeof(StreamVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
        glGenVertexArrays(1, &emptyVao);
        std::vector<float> sky;
        for (int f = 0; f < 6; ++f) SkyFace(f, sky);
        glGenVertexArrays(1, &skyVao);
        glGenBuffers(1, &skyVbo);
        glBindVertexArray(skyVao);
        glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sky.size() * sizeof(float)), sky.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 5 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
        glBindVertexArray(0);
    }

    // The program of that name, built on first use; "Lit" stands in for an unknown or broken one.
    const Program* Use(const std::string& name) {
        const Shader::Source* src = Shader::Find(name);
        if (!src) {
            WarnOnce("unknown shader \"" + name + "\"; drawn with \"Lit\"");
            return name == "Lit" ? nullptr : Use("Lit");
        }
        Program& p = programs[name];
        if (p.revision != Shader::Revision()) {
            // Something was registered: rebuild only if this program's text changed.
            p.revision = Shader::Revision();
            if ((p.id == 0 && !p.failed) || p.vertex != src->vertex || p.fragment != src->fragment) {
                if (p.id) glDeleteProgram(p.id);
                p.id = 0;
                p.vertex = src->vertex;
                p.fragment = src->fragment;
                p.failed = !Build(p, name, *src);
            }
        }
        if (p.failed) return name == "Lit" ? nullptr : Use("Lit");
        glUseProgram(p.id);
        return &p;
    }

    void Gather(Scene& scene) {
        sprites.clear();
        meshes.clear();
        models.clear();
        bursts.clear();
        for (Component* c : scene.components()) {
            auto* r = dynamic_cast<Renderer*>(c);
            if (!r || r->destroyed() || !r->isActiveAndEnabled()) continue;
            if (auto* s = dynamic_cast<SpriteRenderer*>(r)) sprites.push_back(s);
            else if (auto* m = dynamic_cast<MeshRenderer*>(r)) meshes.push_back(m);
            else if (auto* mr = dynamic_cast<ModelRenderer*>(r)) models.push_back(mr);
            else if (auto* b = dynamic_cast<ParticleBurst*>(r)) bursts.push_back(b);
        }
    }

    void UploadStream() {
        size_t bytes = stream.size() * sizeof(StreamVertex);
        glBindVertexArray(streamVao);
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
        if (bytes > streamCapacity) streamCapacity = std::max(bytes, streamCapacity * 2);
        // Fresh storage every time, so the driver need not wait for the last draws from it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity), nullptr, GL_STREAM_DRAW);
        if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), stream.data());
    }

    // Binds the mesh's buffers, uploading what changed; false when it cannot be drawn.
    bool BindMesh(const Mesh& m) {
        Mesh::GpuState& g = m.gpu;
        if (g.context != context) {
            g = Mesh::GpuState{};
            g.context = context;
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(Mesh::AttributeCount, g.buffers);
        }
        glBindVertexArray(g.vao);
        const size_t n = m.vertices().size();
        auto upload = [&](Mesh::Attribute a, GLenum target, const void* data, size_t bytes) {
            if (g.uploaded[a] == m.revision(a)) return;
            g.uploaded[a] = m.revision(a);
            glBindBuffer(target, g.buffers[a]);
            if (bytes > g.capacity[a]) {
                // A buffer that is rewritten is likely to be rewritten again.
                glBufferData(target, static_cast<GLsizeiptr>(bytes), data,
                             g.capacity[a] ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
                g.capacity[a] = bytes;
            } else if (bytes) {
                glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
            }
        };
        upload(Mesh::Positions, GL_ARRAY_BUFFER, m.vertices().data(), n * sizeof(Vector3));
        upload(Mesh::Normals, GL_ARRAY_BUFFER, m.normals().data(), m.normals().size() * sizeof(Vector3));
        upload(Mesh::UVs, GL_ARRAY_BUFFER, m.uv().data(), m.uv().size() * sizeof(Vector2));
        upload(Mesh::Colors, GL_ARRAY_BUFFER, m.colors().data(), m.colors().size() * sizeof(Color));
        upload(Mesh::Indices, GL_ELEMENT_ARRAY_BUFFER, m.triangles().data(), m.triangles().size() * sizeof(uint32_t));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.buffers[Mesh::Indices]);

        if (g.checkedIndices != m.revision(Mesh::Indices) || g.checkedVertexCount != n) {
            g.checkedIndices = m.revision(Mesh::Indices);
            g.checkedVertexCount = n;
            uint32_t top = 0;
            for (uint32_t i : m.triangles()) top = std::max(top, i);
            g.indicesValid = !m.triangles().empty() && top < n;
            if (!m.triangles().empty() && top >= n)
                Log::Error("mesh \"" + m.name + "\": triangle index " + std::to_string(top) + " beyond its " +
                           std::to_string(n) + " vertices; not drawn");
        }
        if (!g.indicesValid) return false;

        // An attribute drawn only when it has one value per vertex; else a constant.
        auto attribute = [&](GLuint loc, Mesh::Attribute a, size_t count, int comps, Vector4 constant) {
            if (count == n) {
                glBindBuffer(GL_ARRAY_BUFFER, g.buffers[a]);
                glEnableVertexAttribArray(loc);
                glVertexAttribPointer(loc, comps, GL_FLOAT, GL_FALSE, 0, nullptr);
            } else {
                glDisableVertexAttribArray(loc);
                glVertexAttrib4f(loc, constant.x, constant.y, constant.z, constant.w);
            }
        };
        attribute(0, Mesh::Positions, n, 3, {0, 0, 0, 1});
        attribute(1, Mesh::Normals, m.normals().size(), 3, {0, 1, 0, 0});
        attribute(2, Mesh::UVs, m.uv().size(), 2, {0, 0, 0, 0});
        attribute(3, Mesh::Colors, m.colors().size(), 4, {1, 1, 1, 1});
        return true;
    }

    void DrawMesh(const Frame& f, MeshRenderer* r, Stats& stats) {
        auto mesh = r->mesh();
        if (!mesh) return;
        const Material* mat = r->sharedMaterial ? r->sharedMaterial.get() : defaultMaterial.get();
        const Program* p = Use(mat->shader);
        if (!p) return;
        if (!BindMesh(*mesh)) return;
        Matrix4x4 model = r->transform()->localToWorldMatrix();
        SetBuiltins(*p, f, model);
        SetMaterial(*p, mat);
        if (mat->doubleSided) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            // A mirroring transform turns the winding over.
            glFrontFace(glm::determinant(glm::mat3(model)) < 0 ? GL_CCW : GL_CW);
        }
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh->triangles().size()), GL_UNSIGNED_INT, nullptr);
        glFrontFace(GL_CW);
        ++stats.drawCalls;
        ++stats.meshes;
    }

    // Every part of the model, each with its own colour times the renderer's.
    void DrawModel(const Frame& f, ModelRenderer* r, Stats& stats) {
        auto model = r->model();
        if (!model) return;
        const Material* mat = r->sharedMaterial ? r->sharedMaterial.get() : defaultMaterial.get();
        const Program* p = Use(mat->shader);
        if (!p) return;
        Matrix4x4 m = r->transform()->localToWorldMatrix();
        SetBuiltins(*p, f, m);
        SetMaterial(*p, mat);
        GLint colorLoc = -1;
        for (const auto& u : p->material)
            if (u.name == "_Color" && u.type == GL_FLOAT_VEC4) colorLoc = u.location;
        const Color tint = mat->color() * r->color;
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
        for (const Model::Part& part : model->parts) {
            if (!BindMesh(*part.mesh)) continue;
            if (colorLoc >= 0) {
                Color c = part.color * tint;
                glUniform4f(colorLoc, c.r, c.g, c.b, c.a);
            }
            if (part.doubleSided || mat->doubleSided) {
                glDisable(GL_CULL_FACE);
            } else {
                glEnable(GL_CULL_FACE);
                glFrontFace(mirrored ? GL_CCW : GL_CW);
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(part.mesh->triangles().size()), GL_UNSIGNED_INT,
                           nullptr);
            ++stats.drawCalls;
            ++stats.meshes;
        }
        glFrontFace(GL_CW);
        ++stats.models;
    }

    // Drawn after the opaque pass, at the far plane with the depth test: only
    // pixels nothing opaque covered are shaded.
    void DrawSky(const Frame& f, const Material& m, Stats& stats) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_STENCIL_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        if (m.shader == "Skybox/6 Sided") {
            const Program* p = Use("Skybox/6 Sided");
            if (!p) return;
            Matrix4x4 rotationOnly = f.projection * Matrix4x4(glm::mat3(f.view));
            if (p->builtin[kSkyViewProjection] >= 0)
                glUniformMatrix4fv(p->builtin[kSkyViewProjection], 1, GL_FALSE, &rotationOnly[0][0]);
            SetMaterial(*p, &m);
            glBindVertexArray(skyVao);
            static const char* const faces[6] = {"_FrontTex", "_BackTex", "_RightTex", "_LeftTex", "_UpTex", "_DownTex"};
            GLint texLoc = glGetUniformLocation(p->id, "_MainTex");
            for (int i = 0; i < 6; ++i) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, TextureName(m.GetTexture(faces[i]).get()));
                if (texLoc >= 0) glUniform1i(texLoc, 0);
                glDrawArrays(GL_TRIANGLES, i * 6, 6);
                ++stats.drawCalls;
            }
        } else {
            const Program* p = Use(m.shader);
            if (!p) return;
            SetBuiltins(*p, f, Matrix4x4(1.0f));
            SetMaterial(*p, &m);
            glBindVertexArray(emptyVao);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++stats.drawCalls;
        }
    }

    void AddRun(const Texture* tex, bool alpha, bool additive, size_t firstVertex) {
        GLint first = static_cast<GLint>(firstVertex);
        GLsizei count = static_cast<GLsizei>(stream.size() - firstVertex);
        if (count == 0) return;
        if (!runs.empty()) {
            Run& last = runs.back();
            if (!last.mesh && last.texture == tex && last.alpha == alpha && last.additive == additive &&
                last.first + last.count == first) {
                last.count += count;
                return;
            }
        }
        Run r;
        r.first = first;
        r.count = count;
        r.texture = tex;
        r.alpha = alpha;
        r.additive = additive;
        runs.push_back(r);
    }

    void Quad(const Vector3 p[4], const Vector2 uv[4], const Color& c) {
        for (int i : {0, 1, 2, 0, 2, 3})
            stream.push_back({p[i].x, p[i].y, p[i].z, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a});
    }

    static Color Tint(const Renderer* r, const Color& c) {
        if (!r->sharedMaterial) return c;
        Color m = r->sharedMaterial->color();
        return {c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
    }

    void DrawCamera(Camera* cam, const Frame& base, Stats& stats) {
        const int W = Screen::width, H = Screen::height;
        int vx = static_cast<int>(cam->rect.x * W), vy = static_cast<int>(cam->rect.y * H);
        int vw = cam->pixelWidth(), vh = cam->pixelHeight();
        glViewport(vx, vy, vw, vh);
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
        glDepthMask(GL_TRUE);
        switch (cam->clearFlags) {
            case CameraClearFlags::Skybox:
            case CameraClearFlags::SolidColor:
                glClearColor(cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
                break;
            case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
            case CameraClearFlags::Nothing: break;
        }
        Frame f = base;
        f.view = cam->worldToCameraMatrix();
        f.projection = cam->projectionMatrix();
        f.viewProjection = f.projection * f.view;
        f.inverseViewProjection = glm::inverse(f.viewProjection);
        f.cameraPosition = cam->transform()->position();

        // Opaque meshes by queue, then nearest first, so the depth test leaves
        // out what is hidden before it is shaded.
        std::vector<MeshRenderer*> opaque;
        items.clear();
        size_t seq = 0;
        const Vector3 camPos = f.cameraPosition;
        auto distance = [&](const Vector3& p) {
            if (cam->orthographic) return (f.view * Vector4(p, 1.0f)).z;
            return Vec3::Distance(camPos, p);
        };
        for (MeshRenderer* r : meshes) {
            if (!cam->DrawsLayer(r->gameObject->layer)) continue;
            if (r->GetComponent<TextMesh>()) {
                items.push_back({r->sortingLayerID, r->sortingOrder, distance(r->transform()->position()), seq++,
                                 Item::Text, r});
                continue;
            }
            if (!r->mesh()) continue;
            if (r->sharedMaterial && r->sharedMaterial->transparent)
                items.push_back({r->sortingLayerID, r->sortingOrder, distance(r->bounds().center), seq++,
                                 Item::Mesh, r});
            else
                opaque.push_back(r);
        }
        struct Opaque {
            MeshRenderer* renderer;
            const Material* material;
            float distance;
        };
        std::vector<Opaque> sorted;
        sorted.reserve(opaque.size());
        for (MeshRenderer* r : opaque)
            sorted.push_back({r, r->sharedMaterial ? r->sharedMaterial.get() : defaultMaterial.get(),
                              distance(r->bounds().center)});
        std::stable_sort(sorted.begin(), sorted.end(), [](const Opaque& a, const Opaque& b) {
            if (a.material->renderQueue != b.material->renderQueue)
                return a.material->renderQueue < b.material->renderQueue;
            if (a.distance != b.distance) return a.distance < b.distance;
            return a.material->shader < b.material->shader;
        });
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        for (const Opaque& o : sorted) {
            const int mark = o.material->stencilMark, skip = o.material->stencilSkip;
            if (mark || skip) {
                glEnable(GL_STENCIL_TEST);
                glStencilMask(static_cast<GLuint>(mark));
                glStencilFunc(skip ? GL_EQUAL : GL_ALWAYS, mark & ~skip, static_cast<GLuint>(skip));
                glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            }
            DrawMesh(f, o.renderer, stats);
            if (mark || skip) {
                glDisable(GL_STENCIL_TEST);
                glStencilMask(0xFF);
            }
        }
        std::vector<std::pair<float, ModelRenderer*>> nearFirst;
        for (ModelRenderer* r : models)
            if (cam->DrawsLayer(r->gameObject->layer)) nearFirst.emplace_back(distance(r->transform()->position()), r);
        std::stable_sort(nearFirst.begin(), nearFirst.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [d, r] : nearFirst) DrawModel(f, r, stats);

        if (cam->clearFlags == CameraClearFlags::Skybox && !cam->skyMaterial.empty())
            if (auto sky = Material::Load(cam->skyMaterial)) DrawSky(f, *sky, stats);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);

        for (SpriteRenderer* s : sprites)
            if (s->sprite && cam->DrawsLayer(s->gameObject->layer))
                items.push_back({s->sortingLayerID, s->sortingOrder, distance(s->transform()->position()), seq++,
                                 Item::Sprite, s});
        for (ParticleBurst* b : bursts)
            if (b->particleCount() > 0 && cam->DrawsLayer(b->gameObject->layer))
                items.push_back({b->sortingLayerID, b->sortingOrder, distance(b->transform()->position()), seq++,
                                 Item::Particles, b});
        if (items.empty()) return;
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.layer != b.layer) return a.layer < b.layer;
            if (a.order != b.order) return a.order < b.order;
            if (a.distance != b.distance) return a.distance > b.distance;  // far first
            return a.sequence < b.sequence;
        });

        stream.clear();
        runs.clear();
        const Vector3 right = cam->transform()->right(), up = cam->transform()->up();
        for (const Item& it : items) {
            size_t first = stream.size();
            if (it.kind == Item::Sprite) {
                auto* s = static_cast<SpriteRenderer*>(it.renderer);
                Vector3 c[4];
                Vector2 uv[4];
                if (!s->LocalQuad(c, uv)) continue;
                Matrix4x4 m = s->transform()->localToWorldMatrix();
                for (auto& p : c) p = Vector3(m * Vector4(p, 1.0f));
                Quad(c, uv, Tint(s, s->color));
                AddRun(s->sprite->texture.get(), false, false, first);
                ++stats.sprites;
            } else if (it.kind == Item::Text) {
                auto* r = static_cast<MeshRenderer*>(it.renderer);
                auto* t = r->GetComponent<TextMesh>();
                const TextLayoutResult& g = t->Glyphs();
                if (g.vertices.empty() || !g.texture) continue;
                Matrix4x4 m = r->transform()->localToWorldMatrix();
                Vector3 c[4];
                Vector2 uv[4];
                for (size_t i = 0; i + 3 < g.vertices.size(); i += 4) {
                    for (int k = 0; k < 4; ++k) {
                        const UIVertex& v = g.vertices[i + k];
                        c[k] = Vector3(m * Vector4(v.position.x, v.position.y, t->offsetZ, 1.0f));
                        uv[k] = v.uv;
                    }
                    Quad(c, uv, Tint(r, g.vertices[i].color));
                }
                AddRun(g.texture.get(), true, false, first);
                ++stats.texts;
            } else if (it.kind == Item::Particles) {
                auto* b = static_cast<ParticleBurst*>(it.renderer);
                const Texture* tex = b->texture ? b->texture.get() : ParticleBurst::DefaultTexture().get();
                static const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
                for (const auto& p : b->particles()) {
                    float h = b->SizeOf(p) * 0.5f;
                    Vector3 c[4] = {p.position - right * h - up * h, p.position - right * h + up * h,
                                    p.position + right * h + up * h, p.position + right * h - up * h};
                    Quad(c, uv, Tint(b, b->ColorOf(p)));
                }
                AddRun(tex, false, b->additive, first);
                stats.particles += b->particleCount();
            } else {
                Run r;
                r.mesh = true;
                r.renderer = static_cast<MeshRenderer*>(it.renderer);
                runs.push_back(r);
            }
        }

        UploadStream();
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LEQUAL);
        for (const Run& r : runs) {
            if (r.mesh) {
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                DrawMesh(f, r.renderer, stats);
                continue;
            }
            glDisable(GL_CULL_FACE);
            if (r.additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            const Program* p = Use(r.alpha ? "Text" : "Sprite");
            if (!p) continue;
            SetBuiltins(*p, f, Matrix4x4(1.0f));
            if (p->builtin[kAlphaTexture] >= 0) glUniform1i(p->builtin[kAlphaTexture], r.alpha ? 1 : 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureName(r.texture));
            glBindVertexArray(streamVao);
            glDrawArrays(GL_TRIANGLES, r.first, r.count);
            ++stats.drawCalls;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    void DrawUI(Stats& stats) {
        if (!UIDrawList::producer) return;
        ui.Clear();
        try {
            UIDrawList::producer(ui);
        } catch (const std::exception& e) {
            WarnOnce(std::string("the UI could not be drawn: ") + e.what());
            return;
        }
        if (ui.batches.empty()) return;
        const int W = Screen::width, H = Screen::height;
        stream.clear();
        std::vector<std::pair<GLint, GLsizei>> ranges;
        for (const auto& b : ui.batches) {
            GLint first = static_cast<GLint>(stream.size());
            const size_t n = b.vertices.size() - b.vertices.size() % 3;
            for (size_t i = 0; i < n; i += 3) {
                // A triangle whose vertices are all fully transparent changes no
                // pixel (the picture's alpha is multiplied by theirs): a clear
                // panel that only catches touches costs a screen of fragments.
                const UIVertex* t = &b.vertices[i];
                if (t[0].color.a <= 0.0f && t[1].color.a <= 0.0f && t[2].color.a <= 0.0f) continue;
                for (int k = 0; k < 3; ++k) {
                    const UIVertex& v = t[k];
                    stream.push_back({v.position.x, v.position.y, 0.0f, v.uv.x, v.uv.y, v.color.r, v.color.g,
                                      v.color.b, v.color.a});
                }
            }
            ranges.emplace_back(first, static_cast<GLsizei>(stream.size() - first));
        }
        UploadStream();
        glViewport(0, 0, W, H);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        Frame f;
        f.viewProjection = glm::ortho(0.0f, static_cast<float>(W), 0.0f, static_cast<float>(H), -1.0f, 1.0f);
        const Program* sprite = Use("Sprite");
        if (!sprite) return;
        SetBuiltins(*sprite, f, Matrix4x4(1.0f));
        glBindVertexArray(streamVao);
        for (size_t i = 0; i < ui.batches.size(); ++i) {
            const auto& b = ui.batches[i];
            if (ranges[i].second == 0) continue;
            if (b.clip) {
                int x = static_cast<int>(std::floor(b.clipRect.x)), y = static_cast<int>(std::floor(b.clipRect.y));
                int w = static_cast<int>(std::ceil(b.clipRect.x + b.clipRect.z)) - x;
                int h = static_cast<int>(std::ceil(b.clipRect.y + b.clipRect.w)) - y;
                glEnable(GL_SCISSOR_TEST);
                glScissor(x, y, std::max(0, w), std::max(0, h));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            if (sprite->builtin[kAlphaTexture] >= 0) glUniform1i(sprite->builtin[kAlphaTexture], b.alphaTexture ? 1 : 0);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, TextureName(b.texture.get()));
            glDrawArrays(GL_TRIANGLES, ranges[i].first, ranges[i].second);
            ++stats.drawCalls;
            ++stats.uiBatches;
        }
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
};

RenderService::RenderService(Runtime& runtime) : runtime_(runtime) {}

RenderService::~RenderService() = default;

unsigned RenderService::TextureHandle(const Texture& texture) { return TextureName(&texture); }

void RenderService::Render() {
    stats_ = Stats{};
    if (runtime_.headless() || !runtime_.HasScene() || gpu::CurrentContext() == 0) return;
    if (!gl_) gl_ = std::make_unique<Gl>();
    Gl& gl = *gl_;
    gl.EnsureContext();
    gpu::FlushReleases();

    const int W = std::max(1, Screen::width), H = std::max(1, Screen::height);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, W, H);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);

    Frame base;
    base.screen = {static_cast<float>(W), static_cast<float>(H), 1.0f / W, 1.0f / H};
    if (Light* l = Light::Main()) {
        base.lightDirection = -l->transform()->forward();
        base.lightColor = Vector3(l->color.r, l->color.g, l->color.b) * l->intensity;
        base.ambient = {l->ambient.r, l->ambient.g, l->ambient.b};
    }

    gl.Gather(runtime_.scene());
    for (Camera* cam : Camera::allCameras()) {
        gl.DrawCamera(cam, base, stats_);
        ++stats_.cameras;
    }
    glDisable(GL_SCISSOR_TEST);
    gl.DrawUI(stats_);
    glBindVertexArray(0);
    glUseProgram(0);
    glViewport(0, 0, W, H);

    static bool reported = false;
    if (GLenum e = glGetError(); e != GL_NO_ERROR && !reported) {
        reported = true;
        Log::Warning("GL error " + std::to_string(e) + " while drawing the frame");
    }
}

}  // namespace engine
