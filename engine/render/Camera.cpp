/*
 * Finds the active cameras of the current scene and converts points between world, viewport and
 * screen space. The forward path goes through the view matrix, the projection and the perspective
 * divide, then into the camera's pixel rectangle. ScreenToWorldPoint undoes this by hand from the
 * same lens fields instead of inverting matrices, so a change to the projection must be made in
 * both places.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Settings.h"

namespace engine {

REGISTER_COMPONENT(Camera);

// The first match in the scene's component order wins, whatever its depth; without a scene or a
// match the result is null.
Camera* Camera::main() {
    Runtime* rt = Runtime::Current();
    if (!rt || !rt->HasScene()) return nullptr;
    for (void* p : rt->scene().ComponentsOfType<Camera>()) {
        auto* cam = static_cast<Camera*>(p);
        if (!cam->destroyed() && cam->enabled && cam->gameObject->activeInHierarchy() &&
            cam->gameObject->tag == "MainCamera")
            return cam;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    Runtime* rt = Runtime::Current();
    if (!rt || !rt->HasScene()) return out;
    for (void* p : rt->scene().ComponentsOfType<Camera>()) {
        auto* cam = static_cast<Camera*>(p);
        if (!cam->destroyed() && cam->enabled && cam->gameObject->activeInHierarchy()) out.push_back(cam);
    }
    // A stable sort keeps cameras of equal depth in scene order, so their drawing order does not
    // flicker between frames.
    std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return out;
}

bool Camera::DrawsLayer(const std::string& layer) const {
    return cullingMask.empty() || std::find(cullingMask.begin(), cullingMask.end(), layer) != cullingMask.end();
}

// The lower bound of 1 keeps aspect() and the screen conversions from dividing by zero when the
// window or the viewport rectangle has no area.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(Screen::width * rect.z)); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(Screen::height * rect.w)); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

// View space looks down +z (left-handed, like the world), so x right, y up.
Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        // A size of 5 on a 1920 by 1080 view spans 5 units up and down and about 8.89 to each
        // side.
        float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    // Inverse of the camera's rotation and position; scale is ignored.
    Matrix4x4 r = glm::mat4_cast(glm::inverse(transform()->rotation()));
    // The rightmost factor acts first: the world is moved so that the camera sits at the origin,
    // then turned.
    return r * glm::translate(Matrix4x4(1.0f), -transform()->position());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = worldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = projectionMatrix() * view;
    // In perspective w is the view depth, so a point level with the camera would divide by zero.
    float w = clip.w != 0.0f ? clip.w : 1e-6f;
    Vector3 ndc = Vector3(clip) / w;
    // Maps -1..1 to 0..1, so an ndc.x of 0.5 becomes 0.75. The third value stays the view depth,
    // and it is negative for points behind the camera.
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {rect.x * Screen::width + v.x * pixelWidth(), rect.y * Screen::height + v.y * pixelHeight(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    float nx = (screen.x - rect.x * Screen::width) / pixelWidth() * 2.0f - 1.0f;
    float ny = (screen.y - rect.y * Screen::height) / pixelHeight() * 2.0f - 1.0f;
    Vector3 viewPoint;
    if (orthographic) {
        viewPoint = {nx * orthographicSize * aspect(), ny * orthographicSize, screen.z};
    } else {
        // Half the view height at distance 1; at 60 degrees this is about 0.577, so at z = 10 the
        // top edge lies 5.77 units above the centre.
        float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        viewPoint = {nx * t * aspect() * screen.z, ny * t * screen.z, screen.z};
    }
    return transform()->position() + transform()->rotation() * viewPoint;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    Vector3 nearP = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return {nearP, transform()->forward()};
    // In perspective, points at two depths under the same pixel lie on one line through the eye,
    // so their difference gives the ray direction. The ray starts on the near plane, not at the
    // camera.
    Vector3 farP = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
    return {nearP, Vec3::Normalized(farP - nearP)};
}

void Camera::Deserialize(const Settings& s) {
    s.Read("orthographic", orthographic);
    s.Read("fieldOfView", fieldOfView);
    s.Read("orthographicSize", orthographicSize);
    s.Read("nearClipPlane", nearClipPlane);
    s.Read("farClipPlane", farClipPlane);
    s.Read("depth", depth);
    s.Read("backgroundColor", backgroundColor);
    s.Read("skyMaterial", skyMaterial);
    if (s.Has("cullingMask")) cullingMask = s.Strings("cullingMask");
    rect = s.Vec4("rect", rect);
    // An unrecognised value matches no branch and leaves the current mode in place.
    std::string flags = s.String("clearFlags", "");
    if (flags == "SolidColor") clearFlags = CameraClearFlags::SolidColor;
    else if (flags == "Depth") clearFlags = CameraClearFlags::Depth;
    else if (flags == "Nothing") clearFlags = CameraClearFlags::Nothing;
    else if (flags == "Skybox") clearFlags = CameraClearFlags::Skybox;
}

}  // namespace engine
