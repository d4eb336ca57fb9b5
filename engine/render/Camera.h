#pragma once
// A camera: perspective or orthographic projection of the world onto the
// screen. Drawing is the renderer's; the transforms here serve input too.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;       // vertical, degrees
    float orthographicSize = 5.0f;   // half the view height in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;              // lower draws first
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    // Layers drawn; empty means every layer.
    std::vector<std::string> cullingMask;
    // Sky material resource path (gradient or cube map); "" for none.
    std::string skyMaterial;
    // Normalised viewport rectangle (x, y, w, h).
    Vector4 rect{0, 0, 1, 1};

    // The enabled camera tagged "MainCamera" in the active scene.
    static Camera* main();
    static std::vector<Camera*> allCameras();  // enabled, active, sorted by depth

    bool DrawsLayer(const std::string& layer) const;

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;

    // Screen points are pixels, origin bottom left; z is the distance along the view.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Ray ScreenPointToRay(const Vector2& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;

    void Deserialize(const Settings& s) override;
};

}  // namespace engine
