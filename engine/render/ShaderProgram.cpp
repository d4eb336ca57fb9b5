/*
 * Turns a pair of shader sources into a linked GL program and feeds it the values of each draw.
 * Build compiles, links and then records where the built-in uniforms and the active uniforms
 * starting with an underscore live; SetBuiltins and SetMaterial work from those records, so
 * drawing needs no lookup by name in GL. Both setters write through glUniform calls, which act on
 * the program in use, so the program must be made current before either is called.
 */
#include "engine/render/ShaderProgram.h"

#include <algorithm>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderPrelude.h"
#include "engine/render/TextureUpload.h"
#include "engine/time/Time.h"

namespace engine::rendergl {

namespace {

// Must stay in the order of the Builtin enum: Build stores the location of entry i in builtin[i],
// and SetBuiltins reads it back by enumerator. The last two are only located here; SetBuiltins
// does not write them.
const char* const kBuiltinNames[kBuiltinCount] = {
    "u_Model", "u_View", "u_Projection", "u_MVP", "u_NormalMatrix", "u_CameraPosition", "u_LightDirection",
    "u_LightColor", "u_AmbientColor", "u_Time", "u_ScreenSize", "u_InverseViewProjection", "u_AlphaTexture",
    "u_SkyViewProjection"};

// The match is case-sensitive: "_BaseColor" resets to white, "_Offset" and "_color" to zero.
bool WantsWhite(const std::string& name) {
    return name.find("Color") != std::string::npos || name.find("Tint") != std::string::npos;
}

// Returns 0 on failure, which GL never uses as a shader name, and fills log only then. On success
// the caller owns the shader.
GLuint CompileStage(GLenum stage, const std::string& src, std::string& log) {
    GLuint s = glCreateShader(stage);
    std::string full = WithShaderPrelude(src);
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

Vector4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

bool Build(Program& p, const std::string& name, const Shader::Source& src) {
    std::string log;
    GLuint vs = CompileStage(GL_VERTEX_SHADER, src.vertex, log);
    // Skipped when the vertex stage failed, so log holds the error of the first stage that broke.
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
    // Attribute bindings take effect only at link time, so they have to be made before this call.
    // A layout qualifier in the source wins over them.
    glLinkProgram(prog);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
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
    // p is first written here, after a successful link, so a failed build leaves its earlier
    // contents as they were.
    p.id = prog;
    // A uniform the program lacks, or that the GLSL compiler dropped as unused, gets -1, which
    // SetBuiltins skips.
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

// The location checks also save work: the matrix product and the inverse are computed only for
// programs that read them. glm stores matrices by column as GL expects, hence no transposing.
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
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale: a
        // scale of (2, 1, 1) gives (0.5, 1, 1).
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

// Uniform values stay in a program between draws, so a property missing from m is still written;
// otherwise the previous material's value would show. A null m gives reset values throughout.
void SetMaterial(const Program& p, const Material* m, int firstUnit) {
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
                // Tested before the material's own vectors, so the size comes from the texture:
                // 256x128 gives (1/256, 1/128, 256, 128). Without a texture all four are 1.
                if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0) {
                    auto t = m ? m->GetTexture(n.substr(0, n.size() - suffix.size())) : nullptr;
                    float w = t ? static_cast<float>(std::max(1, t->width)) : 1.0f;
                    float h = t ? static_cast<float>(std::max(1, t->height)) : 1.0f;
                    v = {1.0f / w, 1.0f / h, w, h};
                } else if (m) {
                    // A colour wins over a vector of the same name.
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
                // Samplers take consecutive units from firstUnit in list order, leaving lower
                // units alone. The uniform receives the unit number, not the texture name.
                glActiveTexture(GL_TEXTURE0 + unit);
                glBindTexture(GL_TEXTURE_2D, TextureName(t.get()));
                glUniform1i(u.location, unit);
                ++unit;
                break;
            }
            default: break;
        }
    }
    // Later code that binds a texture without choosing a unit then works on unit 0.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine::rendergl
