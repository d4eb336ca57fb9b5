/*
 * Keeps each transform's pose relative to its parent and derives world values on demand by
 * recursing up the parent chain. Nothing is cached, so a moved parent shows at once in its
 * descendants' world values, at a cost that grows with depth. World setters convert into the
 * parent's space, store the local field and call Touch. Changes to the tree links also call
 * GameObject::HierarchyChanged, and SetParent then lets the owning object react.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <sstream>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"

namespace engine {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

// Empty segments are skipped, so "/A//B" equals "A/B" and an empty path returns this transform.
// The first child with a matching name is taken without backtracking: if two children are named A
// and only the second has a B, "A/B" finds nothing.
Transform* Transform::Find(const std::string& childPath) const {
    const Transform* cur = this;
    std::string segment;
    std::istringstream ss(childPath);
    while (std::getline(ss, segment, '/')) {
        if (segment.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject->name == segment) { next = c; break; }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

int Transform::GetSiblingIndex() const {
    // A root has no parent list to search, so its object supplies the index.
    if (!parent_) return gameObject->RootIndex();
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    GameObject::HierarchyChanged();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Walking up from the new parent also catches newParent == this. The request is then ignored
    // without a log line.
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    // World values depend on parent_, so they must be read before the links change.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    // Also read early, since DetachFromParent clears parent_.
    bool wasRoot = parent_ == nullptr;
    DetachFromParent();
    parent_ = newParent;
    if (newParent) newParent->children_.push_back(this);
    GameObject::HierarchyChanged();
    gameObject->OnParentChanged(wasRoot);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Divides out the new parent's scale: world scale 2 under a parent of scale 4 gives local
        // 0.5. An axis where the parent's scale is 0 keeps the world value, which avoids dividing
        // by zero.
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1);
        localScale = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                             ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    // Needed even when the local values stay, because the new parent changes the world pose.
    Touch();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    // Applied right to left: scale, then rotate, then translate, and after that the parent's
    // matrix.
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                      glm::scale(Matrix4x4(1.0f), localScale);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Needs a non-zero scale on every axis up the chain, as a zero makes the matrix singular.
Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
    // localPosition is a point in the parent's space, so the parent's matrix converts it, not this
    // transform's own.
    if (!parent_) return localPosition;
    return parent_->TransformPoint(localPosition);
}

void Transform::SetPosition(const Vector3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
    Touch();
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quaternion& world) {
    // World rotation is parent * local, so local is inverse(parent) * world. Normalizing
    // afterwards stops rounding errors from building up over repeated turns.
    localRotation = parent_ ? glm::inverse(parent_->rotation()) * world : world;
    localRotation = glm::normalize(localRotation);
    Touch();
}

Vector3 Transform::eulerAngles() const { return Quat::EulerAngles(rotation()); }
void Transform::SetEulerAngles(const Vector3& degrees) { SetRotation(Quat::Euler(degrees)); }
Vector3 Transform::localEulerAngles() const { return Quat::EulerAngles(localRotation); }
void Transform::SetLocalEulerAngles(const Vector3& degrees) {
    localRotation = Quat::Euler(degrees);
    Touch();
}

Vector3 Transform::lossyScale() const {
    // Multiplies axis by axis and ignores rotation, so it is only approximate when a rotated child
    // sits under an unevenly scaled parent.
    return parent_ ? parent_->lossyScale() * localScale : localScale;
}

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}
// Uses rotation only, so position and scale have no effect and the vector keeps its length.
Vector3 Transform::TransformDirection(const Vector3& local) const { return rotation() * local; }

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    // A local delta is turned but not scaled: (0, 0, 1) moves one world unit along forward() even
    // at scale 2.
    SetPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& e, bool worldSpace) {
    Quaternion q = Quat::Euler(e);
    // The side of the product picks the axes: q on the left turns about world axes, q on the right
    // about the transform's own.
    if (worldSpace) SetRotation(q * rotation());
    else {
        localRotation = glm::normalize(localRotation * q);
        Touch();
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, bool worldSpace) {
    Quaternion q = Quat::AngleAxis(degrees, axis);
    if (worldSpace) SetRotation(q * rotation());
    else {
        localRotation = glm::normalize(localRotation * q);
        Touch();
    }
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (Vec3::SqrMagnitude(d) < 1e-12f) return;
    SetRotation(Quat::LookRotation(d, worldUp));
}

}  // namespace engine
