#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Position, rotation and scale relative to the parent; children in order.
class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* const gameObject;

    Vector3 localPosition{0, 0, 0};
    Quaternion localRotation{1, 0, 0, 0};
    Vector3 localScale{1, 1, 1};

    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    // "A/B/C" relative to this transform; nullptr when any segment is missing.
    Transform* Find(const std::string& childPath) const;
    Transform* root();
    int GetSiblingIndex() const;

    void SetParent(Transform* newParent, bool worldPositionStays = true);

    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 eulerAngles() const;
    void SetEulerAngles(const Vector3& degrees);
    Vector3 localEulerAngles() const;
    void SetLocalEulerAngles(const Vector3& degrees);
    Vector3 lossyScale() const;

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;

    void Translate(const Vector3& delta, bool worldSpace = false);
    // Degrees about the local axes (worldSpace false) or world axes.
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void Rotate(const Vector3& axis, float degrees, bool worldSpace = false);
    void LookAt(const Vector3& worldTarget, const Vector3& worldUp = {0, 1, 0});
    void LookAt(const Transform& target) { LookAt(target.position()); }

    // Bumped on every change; physics and renderers compare it to resync.
    unsigned version() const { return version_; }
    void Touch() { ++version_; }

private:
    friend class GameObject;
    friend class Scene;
    void DetachFromParent();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    unsigned version_ = 0;
};

}  // namespace engine
