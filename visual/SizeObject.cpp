/*
 * Measures a named object's renderer and logs the result, with Start and Update sharing ReadSize.
 */
#include "visual/SizeObject.h"

#include <cstdio>

REGISTER_COMPONENT(SizeObject);

namespace {
std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

void SizeObject::Start() { ReadSize(); }

void SizeObject::Update() { ReadSize(); }

void SizeObject::ReadSize() {
    // Looked up again on every call, so no pointer outlives the object. When it or its renderer is
    // missing, the last measured sizes stay and are still logged.
    engine::GameObject* plane = engine::GameObject::Find("Plane1");
    engine::Renderer* r = plane ? plane->GetComponent<engine::Renderer>() : nullptr;
    if (r) {
        engine::Vector3 size = r->bounds().size();
        moveAreaX = size.x;
        moveAreaY = size.y;
        moveAreaZ = size.z;
    }
    engine::Log::Info("X Area: " + Number(moveAreaX) + ", Y Area: " + Number(moveAreaY) + ", Z Area: " +
                      Number(moveAreaZ));
}
