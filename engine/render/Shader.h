#pragma once
// GPU programs by name. Materials name their shader; game code may add its own
// program from GLSL sources (they are compiled when first drawn, never in a
// headless run). Built in: "Lit", "Unlit", "Sprite", "Text", "Skybox/Gradient",
// "Skybox/6 Sided".
//
// What a program gets from the renderer (GLSL 330 core; "#version 330 core" is
// put first when a source lacks a #version line):
//   vertex inputs  layout(location = 0) in vec3 a_Position;
//                  layout(location = 1) in vec3 a_Normal;
//                  layout(location = 2) in vec2 a_UV;
//                  layout(location = 3) in vec4 a_Color;   (white when the mesh has none)
//   uniforms       mat4 u_Model, u_View, u_Projection, u_MVP; mat3 u_NormalMatrix;
//                  vec3 u_CameraPosition; vec3 u_LightDirection (towards the light, world space);
//                  vec3 u_LightColor (colour times intensity; black without a light);
//                  vec3 u_AmbientColor; float u_Time (seconds since start, real time);
//                  vec4 u_ScreenSize (width, height, 1/width, 1/height)
//                  mat4 u_InverseViewProjection
//   material       every property under its own name (names start with "_"): a float as
//                  float, a colour or vector as vec4, a texture as sampler2D, and for each
//                  texture a vec4 <name>_TexelSize (1/w, 1/h, w, h). What the material
//                  lacks is reset for every draw: a texture to white 1x1, a vec4 whose name
//                  holds "Color" or "Tint" to white, anything else to zero.
#include <string>

namespace engine {

class Shader {
public:
    struct Source {
        std::string vertex;
        std::string fragment;
    };
    // Adds or replaces the program of that name.
    static void Register(const std::string& name, const std::string& vertexSource,
                         const std::string& fragmentSource);
    // nullptr for an unknown name.
    static const Source* Find(const std::string& name);
    static bool Exists(const std::string& name) { return Find(name) != nullptr; }
    // Bumped by every Register, so a replaced program is rebuilt.
    static unsigned Revision();
};

}  // namespace engine
