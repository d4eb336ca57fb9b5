// The sea's GPU program, "Ocean/Water". Each fragment mixes the water body and
// the reflected sky by the Fresnel table (indexed by the cosine of the view
// angle to the wave normal), adds the sun's highlight, a glow through backlit
// crests and foam on the highest crests, and fades into the horizon colour
// with distance. Small ripples scroll with "_WaveSpeed" on top of the
// simulated normals; where the mesh is too fine for a pixel, or on a flat far
// sea, a few long waves along "_WindDirection" take their place.
// "_SeaArea" is the world rectangle of the tiles (min x, min z, max x, max z):
// with "_EdgeFade" the waves calm over that many units towards its border. A
// far sea under the tiles is left out where they cover it by the stencil
// (its material's "stencilSkip" against the tiles' "stencilMark"), before it
// is shaded: the program itself never discards, so the depth test runs first.
#include "engine/render/Shader.h"
#include "ocean/Ocean.h"

namespace PhillipsOcean {
namespace {

// Moves the mesh into world space and calms height and normal by the same fade, so shading and
// shape agree. With _EdgeFade = 10, a vertex 5 units inside the border gets smoothstep 0.5 and
// keeps half its height above the object's origin; on or outside the border it lies flat with its
// normal straight up. If _SeaArea has no width, the fade stays 1. v_Height is the local height
// times the fade, so foam and crest glow die out with the waves. The mixed normal is not unit
// length, and the fragment stage normalises it again.
const char* kWaterVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;
uniform mat3 u_NormalMatrix;
uniform vec4 _SeaArea;
uniform float _EdgeFade;
out vec3 v_World;
out vec3 v_Normal;
out float v_Height;
void main() {
    vec3 world = (u_Model * vec4(a_Position, 1.0)).xyz;
    vec3 normal = normalize(u_NormalMatrix * a_Normal);
    // The waves calm towards the border of the tiled sea, so it meets the far sea level.
    float fade = 1.0;
    if (_EdgeFade > 0.0 && _SeaArea.z > _SeaArea.x) {
        vec2 inside = min(world.xz - _SeaArea.xy, _SeaArea.zw - world.xz);
        fade = smoothstep(0.0, _EdgeFade, min(inside.x, inside.y));
    }
    world.y = mix(u_Model[3].y, world.y, fade);
    v_World = world;
    v_Normal = mix(vec3(0.0, 1.0, 0.0), normal, fade);
    v_Height = a_Position.y * fade;
    gl_Position = u_Projection * u_View * vec4(world, 1.0);
}
)";

const char* kWaterFragment = R"(#version 330 core
in vec3 v_World;
in vec3 v_Normal;
in float v_Height;
uniform sampler2D _FresnelLookUp;
uniform vec4 _SkyColor;
uniform vec4 _HorizonColor;
uniform float _SkyExponent;
uniform vec4 _DeepColor;
uniform vec4 _ScatterColor;
uniform vec4 _FoamColor;
uniform vec4 _WaveSpeed;
uniform vec4 _WindDirection;
uniform float _SwellStrength;
uniform float _SwellCover;
uniform float _RippleScale;
uniform float _RippleStrength;
uniform float _FoamHeight;
uniform float _FoamAmount;
uniform float _SunPower;
uniform float _SunStrength;
uniform float _FogDistance;
uniform vec3 u_CameraPosition;
uniform vec3 u_LightDirection;
uniform vec3 u_LightColor;
uniform vec3 u_AmbientColor;
uniform float u_Time;
out vec4 o_Color;

float Hash(vec2 p) {
    p = fract(p * vec2(0.1031, 0.1030));
    p += dot(p, p.yx + 33.33);
    return fract((p.x + p.y) * p.x);
}

// Value noise and its gradient.
vec3 Noise(vec2 x) {
    vec2 i = floor(x);
    vec2 f = fract(x);
    vec2 u = f * f * (3.0 - 2.0 * f);
    vec2 du = 6.0 * f * (1.0 - f);
    float a = Hash(i), b = Hash(i + vec2(1, 0)), c = Hash(i + vec2(0, 1)), d = Hash(i + vec2(1, 1));
    float k1 = b - a, k2 = c - a, k4 = a - b - c + d;
    return vec3(a + k1 * u.x + k2 * u.y + k4 * u.x * u.y, du * vec2(k1 + k4 * u.y, k2 + k4 * u.x));
}

// Slope of ripples drifting along the wave speeds; octaves finer than a pixel
// fade out instead of turning into sparkle.
vec2 RippleSlope(vec2 p, float footprint) {
    vec2 slope = vec2(0.0);
    float amplitude = 1.0, frequency = 1.0;
    const mat2 turn = mat2(0.8, 0.6, -0.6, 0.8);
    vec2 q = p;
    for (int i = 0; i < 4; ++i) {
        float keep = 1.0 - smoothstep(0.15, 0.6, footprint * frequency);
        vec2 drift = (i % 2 == 0 ? _WaveSpeed.xy : _WaveSpeed.zw) * u_Time * 4.0;
        slope += keep * amplitude * frequency * (Noise(q * frequency + drift).yz);
        q = turn * q;
        amplitude *= 0.5;
        frequency *= 2.03;
    }
    return slope;
}

// Slope of a few long-crested waves about the wind, standing in for the
// simulated ones where the mesh is too fine to show or absent.
vec2 SwellSlope(vec2 p, float footprint) {
    const float lengths[8] = float[8](41.0, 29.0, 21.5, 15.0, 11.0, 8.0, 5.8, 4.2);
    const float turns[8] = float[8](-0.55, 0.48, -0.20, 0.85, 0.10, -0.95, 0.35, -0.40);
    const float steep[8] = float[8](0.06, 0.07, 0.08, 0.08, 0.08, 0.07, 0.07, 0.06);
    vec2 wind = length(_WindDirection.xy) > 0.0 ? normalize(_WindDirection.xy) : vec2(0.7071, 0.7071);
    vec2 slope = vec2(0.0);
    for (int i = 0; i < 8; ++i) {
        float c = cos(turns[i]), s = sin(turns[i]);
        vec2 d = vec2(c * wind.x - s * wind.y, s * wind.x + c * wind.y);
        float k = 6.2831853 / lengths[i];
        float keep = 1.0 - smoothstep(0.12, 0.45, footprint / lengths[i]);
        float phase = k * dot(d, p) - sqrt(9.81 * k) * u_Time + float(i) * 1.7;
        slope += keep * steep[i] * cos(phase) * d;
    }
    return slope;
}

vec3 Sky(vec3 r) {
    float e = _SkyExponent > 0.0 ? _SkyExponent : 1.0;
    return mix(_HorizonColor.rgb, _SkyColor.rgb, pow(clamp(r.y, 0.0, 1.0), e));
}

void main() {

    vec3 toEye = u_CameraPosition - v_World;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 1e-4);
    vec3 L = normalize(u_LightDirection);

    // Where a pixel covers more than a cell of the mesh the facets alias: calm
    // the normal there, and fade the ripples by their own size.
    vec2 footprint2 = fwidth(v_World.xz);
    float footprint = max(footprint2.x, footprint2.y);
    float far = smoothstep(0.25, 3.0, footprint);
    vec3 n = normalize(v_Normal);
    vec2 swell = SwellSlope(v_World.xz, footprint) * _SwellStrength;
    n = normalize(mix(n, normalize(vec3(-swell.x, 1.0, -swell.y)), max(far * 0.8, _SwellCover)));
    vec2 slope = RippleSlope(v_World.xz * _RippleScale, footprint * _RippleScale) * _RippleStrength;
    n = normalize(vec3(n.x - slope.x, n.y, n.z - slope.y));

    float cosView = clamp(dot(n, v), 0.0, 1.0);
    float fresnel = textureLod(_FresnelLookUp, vec2((cosView * 511.0 + 0.5) / 512.0, 0.5), 0.0).r;

    vec3 r = reflect(-v, n);
    vec3 reflected = Sky(r);

    // Light scattered inside the water, brighter through thin backlit crests.
    vec3 light = u_LightColor;
    vec3 body = _DeepColor.rgb * (u_AmbientColor + light * (0.25 + 0.35 * max(L.y, 0.0)));
    vec2 viewFlat = normalize(-v.xz + vec2(1e-5));
    vec2 sunFlat = normalize(L.xz + vec2(1e-5));
    float backlit = pow(max(dot(viewFlat, sunFlat), 0.0), 3.0);
    float crest = clamp((v_Height + 1.0) / 4.0, 0.0, 1.0);
    body += _ScatterColor.rgb * light * crest * crest * (0.25 + 0.75 * backlit) * (1.0 - fresnel);

    vec3 color = mix(body, reflected, fresnel);

    // Far off the glints are smaller than a pixel and blur into a broad path.
    float sunPower = mix(_SunPower, _SunPower * 0.06, far);
    float glint = max(dot(r, L), 0.0);
    float highlight = pow(glint, sunPower) * _SunStrength * sqrt(sunPower / max(_SunPower, 1.0));
    highlight += pow(glint, _SunPower * 0.08) * _SunStrength * 0.012;
    color += light * highlight;

    // Foam where crests rise highest and break.
    float foamNoise = Noise(v_World.xz * 0.45 + _WaveSpeed.xy * u_Time).x * 0.6 +
                      Noise(v_World.xz * 1.7 - _WaveSpeed.zw * u_Time * 2.0).x * 0.4;
    float foam = smoothstep(_FoamHeight, _FoamHeight + 1.2, v_Height + foamNoise * 0.9) * _FoamAmount;
    foam *= smoothstep(0.35, 0.7, foamNoise) * (1.0 - far);
    vec3 foamLit = _FoamColor.rgb * (u_AmbientColor + light * max(dot(n, L), 0.0) * 0.8);
    color = mix(color, foamLit, clamp(foam, 0.0, 1.0));

    // Haze: far water melts into the horizon.
    float fog = _FogDistance > 0.0 ? 1.0 - exp(-pow(dist / _FogDistance, 1.6)) : 0.0;
    color = mix(color, _HorizonColor.rgb, fog);
    o_Color = vec4(color, 1.0);
}
)";

// A namespace-scope constant whose initialiser runs the lambda during static initialisation, so
// the program is registered without anyone calling into this code. Nothing reads the value; it
// exists for the side effect. The order of such initialisers across source files is unspecified,
// so the registration must not depend on objects that another file sets up this way. If this code
// is linked from a static library, the linker may drop an object file that nothing refers to, and
// the registration goes with it.
const bool registered = [] {
    // The vertex source goes before the fragment source. Both must declare v_World, v_Normal and
    // v_Height with the same types, and _SeaArea as vec4, or the program fails to link at run
    // time, which the C++ build can't show. Ocean::SurroundingMaterials compares material shaders
    // with the same kShaderName, so a material under another name gets neither the Fresnel table
    // nor the sea rectangle nor the sky colours. Ocean also sets _FresnelLookUp, _SeaArea,
    // _SkyColor, _HorizonColor and _SkyExponent by string, so renaming one of these uniforms means
    // changing both places.
    engine::Shader::Register(Ocean::kShaderName, kWaterVertex, kWaterFragment);
    // Gives the constant a value to hold; it doesn't report whether the registration worked.
    return true;
}();

}  // namespace
}  // namespace PhillipsOcean
