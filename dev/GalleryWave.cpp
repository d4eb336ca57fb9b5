/*
 * Animates a water surface on the CPU and shades it with its own shader. Awake builds the plane,
 * keeps its rest positions and sets up filter, renderer and material; Update then writes displaced
 * vertices to the mesh. Size, cells and colours are taken in once by Awake, while amplitude, wave
 * length and speed are used anew each frame.
 */
#include "dev/GalleryWave.h"

#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Settings.h"
#include "engine/time/Time.h"

namespace engine {

REGISTER_COMPONENT(GalleryWave);

namespace {
const char* kVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
uniform mat4 u_Model;
uniform mat4 u_MVP;
uniform mat3 u_NormalMatrix;
out vec3 v_World;
out vec3 v_Normal;
void main() {
    v_World = (u_Model * vec4(a_Position, 1.0)).xyz;
    v_Normal = u_NormalMatrix * a_Normal;
    gl_Position = u_MVP * vec4(a_Position, 1.0);
}
)";

// Seen head-on the surface shows mostly water colour, at a grazing angle mostly sky. The highlight
// uses the half vector, so u_LightDirection has to point towards the light.
const char* kFragment = R"(
in vec3 v_World;
in vec3 v_Normal;
uniform sampler2D _FresnelLookUp;
uniform vec4 _SkyColor;
uniform vec4 _WaterColor;
uniform vec3 u_CameraPosition;
uniform vec3 u_LightDirection;
uniform vec3 u_LightColor;
out vec4 o_Color;
void main() {
    vec3 n = normalize(v_Normal);
    vec3 v = normalize(u_CameraPosition - v_World);
    float fresnel = texture(_FresnelLookUp, vec2(clamp(dot(n, v), 0.0, 1.0), 0.5)).r;
    vec3 c = mix(_WaterColor.rgb, _SkyColor.rgb, fresnel);
    vec3 h = normalize(v + u_LightDirection);
    c += u_LightColor * pow(max(dot(n, h), 0.0), 64.0) * 0.6;
    o_Color = vec4(c, 1.0);
}
)";

// Reflectance against the cosine of the view angle (Schlick), 64 texels.
std::shared_ptr<Texture> FresnelTable() {
    auto t = std::make_shared<Texture>(64, 1, TextureFormat::R8);
    t->name = "gallery-fresnel";
    for (int i = 0; i < 64; ++i) {
        // Dividing by 63 makes the last texel exactly 1. The first stores 255 (full reflection),
        // the last 0.02 * 255, rounded to 5.
        float c = i / 63.0f;
        float f = 0.02f + 0.98f * std::pow(1.0f - c, 5.0f);
        t->SetPixel(i, 0, static_cast<uint8_t>(std::lround(255 * f)), 0, 0, 0);
    }
    return t;
}
}  // namespace

void GalleryWave::Awake() {
    Shader::Register("Gallery/Wave", kVertex, kFragment);
    mesh_ = Mesh::Plane(size, cells);
    mesh_->name = "GalleryWave";
    rest_ = mesh_->vertices();
    // The copy gives moved_ the size that Update relies on when it writes by index.
    moved_ = rest_;
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) filter = gameObject->AddComponent<MeshFilter>();
    filter->mesh = mesh_;
    auto* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject->AddComponent<MeshRenderer>();
    auto m = std::make_shared<Material>("Gallery/Wave");
    m->SetTexture("_FresnelLookUp", FresnelTable());
    m->SetColor("_SkyColor", skyColor);
    m->SetColor("_WaterColor", waterColor);
    m->doubleSided = true;
    renderer->sharedMaterial = m;
}

void GalleryWave::Update() {
    time_ += Time::deltaTime;
    // The lower bound prevents a division by zero; a wave length of 2 gives k = pi.
    const float k = 2.0f * Mathf::PI / std::max(0.01f, waveLength);
    for (size_t i = 0; i < rest_.size(); ++i) {
        const Vector3& p = rest_[i];
        // Computed from the rest position and total time, so no error builds up over frames. The
        // two waves run along x and z, and the height stays within 1.5 times the amplitude.
        moved_[i] = {p.x, amplitude * (std::sin(k * p.x - speed * time_) + 0.5f * std::sin(k * 1.7f * p.z + speed * 1.3f * time_)), p.z};
    }
    mesh_->SetVertices(moved_);
    // Normals and bounds derive from the vertices, so both must follow SetVertices.
    mesh_->RecalculateNormals();
    mesh_->RecalculateBounds();
}

void GalleryWave::Deserialize(const Settings& s) {
    s.Read("size", size);
    s.Read("cells", cells);
    s.Read("amplitude", amplitude);
    s.Read("waveLength", waveLength);
    s.Read("speed", speed);
    s.Read("waterColor", waterColor);
    s.Read("skyColor", skyColor);
}

}  // namespace engine
