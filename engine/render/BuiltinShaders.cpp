// The engine's own programs, registered at start-up like any game shader.
#include "engine/render/Shader.h"

namespace engine {
namespace {

// The sprite and sky box programs leave out some of these attributes but keep the same location
// numbers, so a vertex layout must not be renumbered in one shader alone. The position reaches the
// screen through u_MVP while u_Model only feeds the lighting, so the caller has to keep both
// matrices in step.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_MVP;
uniform mat3 u_NormalMatrix;
out vec3 v_World;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_World = (u_Model * vec4(a_Position, 1.0)).xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = u_MVP * vec4(a_Position, 1.0);
}
)";

// u_LightDirection points towards the light and must have unit length, because it is used in the
// dot products without being normalised. Normals are flipped on back faces so that both sides of a
// surface are lit. A _Glossiness of 0.5 gives a highlight exponent of 68, halfway between 8 and
// 128, and a strength of 0.25; at 0 the highlight is skipped.
const char* kLitFragment = R"(#version 330 core
in vec3 v_World;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Glossiness;
uniform vec3 u_LightDirection;
uniform vec3 u_LightColor;
uniform vec3 u_AmbientColor;
uniform vec3 u_CameraPosition;
out vec4 o_Color;
void main() {
    vec4 base = texture(_MainTex, v_UV) * _Color * v_Color;
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, u_LightDirection), 0.0);
    vec3 c = base.rgb * (u_AmbientColor + u_LightColor * diffuse);
    if (_Glossiness > 0.0) {
        vec3 v = normalize(u_CameraPosition - v_World);
        vec3 h = normalize(v + u_LightDirection);
        c += u_LightColor * pow(max(dot(n, h), 0.0), mix(8.0, 128.0, _Glossiness)) * _Glossiness * 0.5;
    }
    o_Color = vec4(c, base.a);
}
)";

// Runs behind the mesh vertex shader and simply leaves its world position and normal unread, which
// GLSL allows when linking.
const char* kUnlitFragment = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, v_UV) * _Color * v_Color; }
)";

// Sprites, text meshes, particles and the UI: vertices already in world (or
// screen) space, colour per vertex; an alpha texture gives coverage in .r.
const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_MVP;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = u_MVP * vec4(a_Position, 1.0);
}
)";

// When u_AlphaTexture is 1 the red channel scales only the alpha: vertex alpha 0.5 with coverage
// 0.5 gives 0.25, and the texture adds no colour. A uniform that was not set reads as 0 in OpenGL,
// which selects the ordinary colour texture branch.
const char* kSpriteFragment = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform int u_AlphaTexture;
out vec4 o_Color;
void main() {
    vec4 t = texture(_MainTex, v_UV);
    o_Color = u_AlphaTexture == 1 ? vec4(v_Color.rgb, v_Color.a * t.r) : t * v_Color;
}
)";

// Untextured sprites and UI (a white picture times the colour is the colour):
// no sampling for a dimmed screen or a plain panel.
const char* kColorFragment = R"(#version 330 core
in vec4 v_Color;
out vec4 o_Color;
void main() { o_Color = v_Color; }
)";

// Gives the same result as the sprite shader's coverage branch, but without a switch to set, so
// its texture must hold coverage in red.
const char* kTextFragment = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() { o_Color = vec4(v_Color.rgb, v_Color.a * texture(_MainTex, v_UV).r); }
)";

// A full-screen triangle. The view direction is found per corner: on a plane of
// constant depth it is linear across the screen, so interpolating it is exact.
const char* kSkyGradientVertex = R"(#version 330 core
uniform mat4 u_InverseViewProjection;
out vec3 v_Direction;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vec4 a = u_InverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 b = u_InverseViewProjection * vec4(p, 1.0, 1.0);
    v_Direction = b.xyz / b.w - a.xyz / a.w;
    // On the far plane: drawn last, it fills only what nothing else covers.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The height of the unit view direction picks the blend, with y = 0 as the pure horizon colour.
// With exponent 2 and y = 0.5 the top colour has a weight of 0.25. An exponent of zero or below
// counts as 1, and the lower half negates y because pow is undefined for a negative base.
const char* kSkyGradientFragment = R"(#version 330 core
in vec3 v_Direction;
uniform vec4 _TopColor;
uniform vec4 _HorizonColor;
uniform vec4 _BottomColor;
uniform float _Exponent;
out vec4 o_Color;
void main() {
    float y = normalize(v_Direction).y;
    float e = _Exponent > 0.0 ? _Exponent : 1.0;
    vec4 c = y >= 0.0 ? mix(_HorizonColor, _TopColor, pow(y, e)) : mix(_HorizonColor, _BottomColor, pow(-y, e));
    o_Color = vec4(c.rgb, 1.0);
}
)";

// One face of a box around the camera.
const char* kSkyBoxVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;
uniform mat4 u_SkyViewProjection;
out vec2 v_UV;
void main() {
    v_UV = a_UV;
    vec4 p = u_SkyViewProjection * vec4(a_Position, 1.0);
    gl_Position = p.xyww;  // on the far plane: drawn last, it fills only what nothing else covers
}
)";

// Alpha is forced to 1, so the alpha of the texture or tint cannot make the sky see-through.
const char* kSkyBoxFragment = R"(#version 330 core
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform vec4 _Tint;
out vec4 o_Color;
void main() { o_Color = vec4((texture(_MainTex, v_UV) * _Tint).rgb, 1.0); }
)";

const bool registered = [] {
    Shader::Register("Lit", kMeshVertex, kLitFragment);
    Shader::Register("Unlit", kMeshVertex, kUnlitFragment);
    Shader::Register("Sprite", kSpriteVertex, kSpriteFragment);
    Shader::Register("Text", kSpriteVertex, kTextFragment);
    Shader::Register("Sprite/Color", kSpriteVertex, kColorFragment);
    Shader::Register("Skybox/Gradient", kSkyGradientVertex, kSkyGradientFragment);
    Shader::Register("Skybox/6 Sided", kSkyBoxVertex, kSkyBoxFragment);
    return true;
}();

}  // namespace
}  // namespace engine
