#pragma once
// GL programs built from the registered shader sources, and the values every
// draw sets on them: the built-in uniforms and the material's.
#include "engine/render/GLApi.h"

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Shader.h"

namespace engine {

class Material;

namespace rendergl {

enum Builtin {
    kModel, kView, kProjection, kMVP, kNormalMatrix, kCameraPosition, kLightDirection, kLightColor,
    kAmbientColor, kTime, kScreenSize, kInverseViewProjection, kAlphaTexture, kSkyViewProjection, kBuiltinCount
};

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

// Compiles and links the program from its sources; false, with one log line, when it cannot.
bool Build(Program& p, const std::string& name, const Shader::Source& src);

// The per-draw values every program may read.
struct Frame {
    Matrix4x4 view{1.0f}, projection{1.0f}, viewProjection{1.0f}, inverseViewProjection{1.0f};
    Vector3 cameraPosition{0, 0, 0};
    Vector3 lightDirection{0, 1, 0};
    Vector3 lightColor{0, 0, 0};
    Vector3 ambient{1, 1, 1};
    Vector4 screen{1, 1, 1, 1};
};

void SetBuiltins(const Program& p, const Frame& f, const Matrix4x4& model);

// Every material uniform of the program gets the material's value or its reset value.
void SetMaterial(const Program& p, const Material* m, int firstUnit = 0);

}  // namespace rendergl
}  // namespace engine
