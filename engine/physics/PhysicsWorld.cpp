/*
 * Mirrors the scene's colliders and bodies into a Bullet world, steps it, writes moved poses back
 * to the transforms and tells components which pairs began or stopped touching. A fixed step runs
 * in a set order: sync, note the velocities, simulate, write back, report. Queries run the same
 * sync first, take candidates from Bullet's broad phase and then test the engine's own collider
 * geometry. Slots link a component to its Bullet objects and hold the values last handed over, so
 * a sync passes on differences only. The whole state is made on first need and dropped when a
 * scene loads or unloads.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <typeinfo>
#include <cmath>
#include <unordered_set>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSlots.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"

namespace engine {

using namespace physics_internal;

namespace {

// Points closer than this count as touching; resting bodies hover about 0.
constexpr float kContactOffset = 0.01f;
// Candidate search length for rays without a limit; the hit itself is exact.
constexpr float kMaxRayLength = 1.0e4f;
// A bit above Bullet's own named groups. Triggers get this group and a mask of everything but it,
// so two triggers never form a pair.
constexpr int kTriggerFilter = 64;
// Static and kinematic objects do not move by forces, so pairs among them are filtered out;
// dynamic bodies and triggers still meet them.
constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^
                            (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter);
// Lower than Bullet's defaults, so that slow ships coasting do not freeze.
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
const btVector3 kGravity(0.0f, -9.81f, 0.0f);

btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
// The engine's constructor takes w first, while Bullet's takes it last; swapping the two gives a
// valid but wrong rotation.
Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }
btTransform Pose(const Vector3& p, const Quaternion& r) { return btTransform(ToBt(r), ToBt(p)); }

// The same key for both orders, with the lower id in the upper half: ids 7 and 3 give (3 << 32) |
// 7. Sorting by key therefore sorts by lower id, then by higher id.
uint64_t PairKey(uint32_t a, uint32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(a) << 32) | b;
}

// Velocity kept per step under a drag of d: 1 / (1 + dt d); Bullet wants (1 - damping)^dt.
float Damping(float drag, float dt) {
    // The exponent below divides by dt, so a zero step must leave here.
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    // Solving (1 - damping)^dt = 1 / (1 + dt d) for the damping. With d = 1 and dt = 0.02 it is 1
    // - 1.02^-50, about 0.63, and 0.37^0.02 gives back the wanted 0.98 per step.
    return std::clamp(1.0f - std::pow(1.0f + dt * drag, -1.0f / dt), 0.0f, 1.0f);
}

// Destroyed, or the object (or one above it) is due to be destroyed this frame.
bool Gone(const Component* c) {
    if (c->destroyed()) return true;
    // Walks up to the root, because destroying an ancestor takes this component with it.
    for (Transform* t = c->transform(); t; t = t->parent())
        if (t->gameObject->destroyRequested()) return true;
    return false;
}

// A compound made in RebuildShape has no user pointer, so it gives nullptr; the shapes made in
// Attach lead to their slot.
ColliderSlot* SlotOfShape(const btCollisionShape* s) { return s ? static_cast<ColliderSlot*>(s->getUserPointer()) : nullptr; }

// Ignored pairs never reach the solver: whole objects are filtered by the
// dispatcher, compound children one by one through Bullet's shape-pair hooks.
bool ShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
    ColliderSlot* sa = SlotOfShape(a);
    ColliderSlot* sb = SlotOfShape(b);
    // Without two slots of one world there is no rule to apply, so Bullet's own decision stands.
    if (!sa || !sb || sa->world != sb->world) return true;
    return !sa->world->IsIgnored(sa->collider, sb->collider);
}

// A trigger of a side does not sense this collider.
bool Unsensed(const Collider* trigger, const Collider* c) {
    // For a trigger of side 1, colliders of side 0 and 1 are unsensed and one of side 2 is sensed.
    // Callers check first that the trigger has a side, since 0 means none. Another trigger is
    // never unsensed here.
    return !c->isTrigger && (c->side() == 0 || c->side() == trigger->side());
}

// Bullet's own check runs first, then the ignore rules for a pair of plain shapes. It is asked for
// pairs the broad phase already holds, so a newly ignored pair stops without being re-added.
class FilteringDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        const btCollisionShape* sa = a->getCollisionShape();
        const btCollisionShape* sb = b->getCollisionShape();
        // A compound may have some ignored children and some not, so the pair must pass here and
        // be decided child by child in ShapesMayTouch.
        if (sa->isCompound() || sb->isCompound()) return true;
        return ShapesMayTouch(sa, sb);
    }
};

// The collider a contact or query result belongs to.
ColliderSlot* ColliderAt(const btCollisionObject* o, int childIndex) {
    const btCollisionShape* s = o->getCollisionShape();
    // Only a compound gives the index a meaning as child number; for a plain shape it is not
    // looked at.
    if (s->isCompound()) {
        auto* c = static_cast<const btCompoundShape*>(s);
        // An index that names no child gives nullptr, and callers skip such points.
        if (childIndex < 0 || childIndex >= c->getNumChildShapes()) return nullptr;
        return SlotOfShape(c->getChildShape(childIndex));
    }
    return SlotOfShape(s);
}

// Collects what the broad phase finds for a ray or a box. These are bounding-box hits only, so the
// callers still have to test each collider exactly.
struct Candidates : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*> objects;
    bool process(const btBroadphaseProxy* p) override {
        objects.push_back(static_cast<const btCollisionObject*>(p->m_clientObject));
        // True lets the search go on to further objects.
        return true;
    }
};

// A collider pair found touching in one manifold.
struct Touch {
    uint64_t key;
    ColliderSlot* a;  // the lower id
    ColliderSlot* b;
    // True when either side is a trigger.
    bool trigger;
    // Index into the dispatcher's manifold list. It holds only until that list changes, so it is
    // used up before any handler runs.
    int manifold;
};

// A pair that was touching at the last step, kept to compare with the next one. It points to
// colliders, not slots; Unregister takes out the pairs of a collider that leaves.
struct PairState {
    uint64_t key;
    Collider* a;  // the lower id
    Collider* b;
    bool trigger;
    // Set once a side has been sent its enter report. A side that never got one gets no exit
    // either.
    bool enteredA = false, enteredB = false;
};

// Selects both the handler to call and the name passed to the guard.
enum class ReportKind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

// Calls one handler on every component of the receiving side. The arguments are as seen from self,
// so the caller flips contacts and velocity for the second side.
void Deliver(Collider* self, Collider* other, ReportKind kind, const std::vector<ContactPoint>* contacts,
             const Vector3& relativeVelocity) {
    // The collider's own object hears first, then its body's object when that is a different one,
    // so a script on a ship's root hears of touches on its child hulls.
    std::vector<GameObject*> receivers{self->gameObject};
    if (Rigidbody* own = self->attachedRigidbody(); own && own->gameObject != self->gameObject)
        receivers.push_back(own->gameObject);

    Collision col;
    Rigidbody* otherBody = other->attachedRigidbody();
    col.gameObject = otherBody ? otherBody->gameObject : other->gameObject;
    col.transform = col.gameObject->transform;
    col.collider = other;
    col.rigidbody = otherBody;
    col.relativeVelocity = relativeVelocity;
    // Exits pass no contacts, which leaves the list empty.
    if (contacts) col.contacts = *contacts;

    const char* step = kind == ReportKind::CollisionEnter  ? "OnCollisionEnter"
                       : kind == ReportKind::CollisionExit ? "OnCollisionExit"
                       : kind == ReportKind::TriggerEnter  ? "OnTriggerEnter"
                                                       : "OnTriggerExit";
    for (GameObject* g : receivers) {
        // A handler may add components; call the ones present now.
        std::vector<Component*> list;
        // Copies plain pointers, since adding a component during the loop could move the storage
        // being walked.
        for (auto& c : g->components()) list.push_back(c.get());
        for (Component* c : list) {
            // An earlier handler in this same loop may have destroyed this component.
            if (c->destroyed()) continue;
            Scene::Guard(c, step, [&] {
                switch (kind) {
                    case ReportKind::CollisionEnter: c->OnCollisionEnter(col); break;
                    case ReportKind::CollisionExit: c->OnCollisionExit(col); break;
                    // Trigger handlers get only the other collider; contacts and velocity do not
                    // reach them.
                    case ReportKind::TriggerEnter: c->OnTriggerEnter(*other); break;
                    case ReportKind::TriggerExit: c->OnTriggerExit(*other); break;
                }
            });
        }
    }
}

// Turns contacts seen from one side into those seen from the other: a normal of (0, 1, 0) becomes
// (0, -1, 0) and the two colliders trade places. Point and separation are the same from both
// sides.
std::vector<ContactPoint> Flipped(const std::vector<ContactPoint>& in) {
    std::vector<ContactPoint> out = in;
    for (auto& p : out) {
        p.normal = -p.normal;
        std::swap(p.thisCollider, p.otherCollider);
    }
    return out;
}

}  // namespace

// The broad phase's own filter, plus sides: a pair of a side's trigger and an
// object none of whose colliders it senses is never made, so no narrow phase
// runs for it (a hundred ships' firing arcs over each other's hulls).
struct SidedPairFilter : btOverlapFilterCallback {
    static const ColliderSlot* SidedTrigger(const btCollisionObject* o) {
        // A trigger has an object of its own and is never a body part, so a body object cannot be
        // one.
        if (o->getUserIndex() != kColliderObject) return nullptr;
        auto* s = static_cast<const ColliderSlot*>(o->getUserPointer());
        return s && s->trigger && s->collider && s->collider->side() != 0 ? s : nullptr;
    }
    // Bullet asks this when a pair is made, not at every step. A later change of side therefore
    // has no effect on existing or refused pairs until Refilter puts the object back in.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // With a callback installed Bullet no longer applies its group and mask test itself, so it
        // is done here.
        if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
            (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0)
            return false;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // At most one of the two can be a trigger, as the masks above already refuse trigger
        // pairs; finding the first sensor is enough.
        const ColliderSlot* sensor = SidedTrigger(o0);
        const btCollisionObject* other = o1;
        if (!sensor) {
            sensor = SidedTrigger(o1);
            other = o0;
        }
        if (!sensor) return true;
        // One sensed part lets the whole body through; its other parts are dropped later by
        // IsIgnored. A body without parts gives no pair, and gets a new chance when RebuildShape
        // has it taken out and put back.
        if (other->getUserIndex() == kBodyObject) {
            for (const ColliderSlot* part : static_cast<const BodySlot*>(other->getUserPointer())->parts)
                if (!part->collider || !Unsensed(sensor->collider, part->collider)) return true;
            return false;
        }
        if (other->getUserIndex() == kColliderObject) {
            auto* s = static_cast<const ColliderSlot*>(other->getUserPointer());
            return !s || !s->collider || !Unsensed(sensor->collider, s->collider);
        }
        return true;
    }
};

// The member order matters: the Bullet world is built from the four objects declared before it and
// is destroyed ahead of them.
struct PhysicsWorld::Impl {
    PhysicsWorld* owner;
    btDefaultCollisionConfiguration config;
    FilteringDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    SidedPairFilter pairFilter;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<ColliderSlot>> colliders;  // in registration order
    std::vector<std::unique_ptr<BodySlot>> bodies;
    // PairKey values of the pairs switched off one by one. Ignore groups and sides are not stored
    // here but read from the colliders in IsIgnored.
    std::unordered_set<uint64_t> ignored;
    // Sorted by key, so reports come in a fixed order. Reused buffers: the
    // report pass runs every step and should not allocate.
    std::vector<PairState> touching, nextTouching;
    // Touches of the current step, refilled by FindTouching.
    std::vector<Touch> found;
    std::vector<char> wanted;  // per body, during a sync
    // Step length of the last sync, 0 before the first. Damping depends on it, and queries reuse
    // it so that they do not change the damping.
    float appliedDt = 0.0f;

    // Removes every contact point whose two colliders match.
    template <class Match> void DropContacts(Match match) {
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            // Backwards, because removing a point moves the last one into its place; going
            // forwards would skip that one.
            for (int j = m->getNumContacts() - 1; j >= 0; --j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                ColliderSlot* s0 = ColliderAt(m->getBody0(), pt.m_index0);
                ColliderSlot* s1 = ColliderAt(m->getBody1(), pt.m_index1);
                if (s0 && s1 && match(s0, s1)) m->removeContactPoint(j);
            }
        }
    }

    explicit Impl(PhysicsWorld* o) : owner(o) {
        world.setGravity(kGravity);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
        // A moving object's broad-phase box reaches half its size further ahead
        // along its motion, so a ship and its firing arcs sailing on are not
        // taken out of the tree and tested anew every step (the narrow phase
        // still decides every touch).
        broadphase.setVelocityPrediction(1.0f);
        // These hooks are globals of Bullet, shared by all worlds in the process, which is why
        // ShapesMayTouch finds the world through the slots.
        gCompoundChildShapePairCallback = &ShapesMayTouch;
        gCompoundCompoundChildShapePairCallback = &ShapesMayTouch;
    }

    // Takes every object out of the Bullet world before freeing it. Clearing slot_ on the
    // components matters too: Register does nothing for one that still has a slot.
    ~Impl() {
        for (auto& b : bodies) {
            if (b->inWorld) world.removeRigidBody(b->body.get());
            if (b->rb) b->rb->slot_ = nullptr;
        }
        for (auto& s : colliders) {
            if (s->object && s->live) world.removeCollisionObject(s->object.get());
            if (s->collider) s->collider->slot_ = nullptr;
        }
        // Bodies go first, because their shapes point at the ones the collider slots own.
        bodies.clear();
        colliders.clear();
    }

    // ---- keeping Bullet in line with the scene ----

    struct Resolved {
        // Stays false on every early return, and body must not be used then.
        bool wanted = false;
        BodySlot* body = nullptr;
    };

    // One walk up the hierarchy: active, not going away, and (for a collider)
    // the owning body.
    static Resolved Resolve(const Component* c, bool isCollider) {
        Resolved r;
        // Being switched off counts for colliders only; a body is judged by its object and those
        // above it.
        if (c->destroyed() || (isCollider && !c->enabled)) return r;
        for (Transform* t = c->transform(); t; t = t->parent()) {
            GameObject* g = t->gameObject;
            if (!g->activeSelf() || g->destroyRequested()) return r;
            // The nearest body wins, but the walk goes on past it, since an inactive object
            // further up still rules the collider out.
            if (!isCollider || r.body) continue;
            for (auto& comp : g->components()) {
                // Rigidbody is final: a type check is enough, and cheaper than a cast.
                const Component& c = *comp;
                if (typeid(c) != typeid(Rigidbody)) continue;
                auto* rb = static_cast<Rigidbody*>(comp.get());
                // A body without a slot is not registered, so the search continues to one above.
                if (rb->slot_ && !rb->destroyed()) {
                    r.body = rb->slot_;
                    break;
                }
            }
        }
        r.wanted = true;
        return r;
    }

    static void WorldPose(const Collider& c, Vector3& pos, Quaternion& rot) {
        Transform* t = c.transform();
        pos = c.center == Vector3(0) ? t->position() : t->TransformPoint(c.center);
        rot = t->rotation();
    }

    // Offset of a part in its body's frame, from local transforms only (so it
    // does not drift as the body moves).
    static void PartPose(const Collider& c, const BodySlot& b, Vector3& pos, Quaternion& rot) {
        Transform* bodyT = b.rb->transform();
        Vector3 p = c.center;
        Quaternion q(1, 0, 0, 0);
        // Each level applies scale, then rotation, then position, stopping below the body. With
        // centre (1, 0, 0), local scale 3 and local position (2, 0, 0) the offset is 5 along x; a
        // body scale of 2 makes it 10.
        for (Transform* t = c.transform(); t && t != bodyT; t = t->parent()) {
            p = t->localPosition + t->localRotation * (t->localScale * p);
            q = t->localRotation * q;
        }
        // A Bullet body has position and rotation but no scale, so the body's own scale has to go
        // into the offset.
        pos = bodyT->lossyScale() * p;
        rot = q;
    }

    void RemoveBody(BodySlot& b) {
        if (!b.inWorld) return;
        world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }

    // The group is fixed at the moment of adding, so b.kinematic must be up to date; ApplyParams
    // runs before this in a sync.
    void AddBody(BodySlot& b) {
        if (b.inWorld) return;
        if (b.kinematic)
            world.addRigidBody(b.body.get(), btBroadphaseProxy::KinematicFilter, kStaticMask);
        else
            world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        b.inWorld = true;
    }

    // Out of the world and back in: the broad phase makes its pairs anew.
    void ReAdd(ColliderSlot& s) {
        if (!s.live) return;
        if (s.object) {
            btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
            if (!proxy) return;
            // Read before the removal, which destroys the proxy that holds them.
            const int group = proxy->m_collisionFilterGroup, mask = proxy->m_collisionFilterMask;
            world.removeCollisionObject(s.object.get());
            world.addCollisionObject(s.object.get(), group, mask);
        } else if (s.owner && s.owner->inWorld) {
            // A part has no proxy of its own, so its whole body goes out and in. If the body is
            // outside already, its next AddBody makes the pairs anyway.
            RemoveBody(*s.owner);
            AddBody(*s.owner);
        }
    }

    // Undoes Attach and leaves the slot empty but registered. Bullet must let go of the object or
    // body before the shape is freed at the end.
    void Detach(ColliderSlot& s) {
        if (s.object) {
            if (s.live) world.removeCollisionObject(s.object.get());
            s.object.reset();
        } else if (s.owner) {
            // The body's shape still points at this part: keep the body out of
            // Bullet until it is rebuilt.
            BodySlot& b = *s.owner;
            RemoveBody(b);
            b.parts.erase(std::remove(b.parts.begin(), b.parts.end(), &s), b.parts.end());
            b.shapeDirty = true;
        }
        s.shape.reset();
        s.owner = nullptr;
        s.live = false;
    }

    // Expects a slot that is new or detached. The size, scale, centre and trigger flag noted here
    // are what SyncCollider compares with to see whether the shape is out of date.
    void Attach(ColliderSlot& s, BodySlot* body, const Vector3& scale) {
        Collider& c = *s.collider;
        s.shape = c.CreateShape(scale);
        s.shape->setUserPointer(&s);
        s.size = c.ShapeSize();
        s.scale = scale;
        s.center = c.center;
        s.trigger = c.isTrigger;
        // Set for triggers too, though they do not become parts: reports need the body's velocity.
        s.owner = body;
        s.live = true;
        // A trigger is kept apart from its body's shape, so that it adds neither contact response
        // nor inertia, and follows the body by its world pose.
        if (s.trigger || !body) {
            WorldPose(c, s.pos, s.rot);
            s.object = std::make_unique<btCollisionObject>();
            s.object->setCollisionShape(s.shape.get());
            s.object->setWorldTransform(Pose(s.pos, s.rot));
            // Pointer and kind have to be set before the object is added, because the pair filter
            // reads both while the broad phase makes the first pairs.
            s.object->setUserPointer(&s);
            s.object->setUserIndex(kColliderObject);
            if (s.trigger) {
                s.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
                // Bullet skips a pair when both sides are inactive. A trigger kept awake still
                // senses static objects and sleeping bodies.
                s.object->setActivationState(DISABLE_DEACTIVATION);
                world.addCollisionObject(s.object.get(), kTriggerFilter, btBroadphaseProxy::AllFilter ^ kTriggerFilter);
            } else {
                s.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
                // Counts as inactive, so a sleeping body resting on it costs no narrow-phase work.
                s.object->setActivationState(ISLAND_SLEEPING);
                world.addCollisionObject(s.object.get(), btBroadphaseProxy::StaticFilter, kStaticMask);
            }
        } else {
            PartPose(c, *body, s.pos, s.rot);
            // Kept sorted by id, so the child order does not depend on which collider was attached
            // first.
            auto at = std::lower_bound(body->parts.begin(), body->parts.end(), &s,
                                       [](ColliderSlot* x, ColliderSlot* y) { return x->collider->id() < y->collider->id(); });
            body->parts.insert(at, &s);
            body->shapeDirty = true;
        }
    }

    void SyncCollider(ColliderSlot& s) {
        Collider& c = *s.collider;
        Resolved r = Resolve(&c, true);
        if (!r.wanted) {
            if (s.live) Detach(s);
            return;
        }
        // A mirrored object has a negative scale, but shapes need positive sizes: (-2, 1, 1)
        // becomes (2, 1, 1).
        Vector3 scale = glm::abs(c.transform()->lossyScale());
        // These changes cannot be made to an existing shape or object, so the slot is detached and
        // attached afresh. Moving alone is handled more cheaply below.
        bool reshape = !s.live || s.trigger != c.isTrigger || s.owner != r.body || s.size != c.ShapeSize() ||
                       s.scale != scale || s.center != c.center;
        if (reshape) {
            if (s.live) Detach(s);
            Attach(s, r.body, scale);
            return;
        }
        Vector3 p;
        Quaternion q;
        if (s.object) {
            WorldPose(c, p, q);
            if (p != s.pos || q != s.rot) {
                s.pos = p;
                s.rot = q;
                s.object->setWorldTransform(Pose(p, q));
            }
        } else {
            PartPose(c, *s.owner, p, q);
            // Exact comparison works because the offset comes from local values only: while those
            // rest, the result is the same to the last bit.
            if (p != s.pos || q != s.rot) {
                s.pos = p;
                s.rot = q;
                s.owner->shapeDirty = true;
            }
        }
    }

    void RebuildShape(BodySlot& b) {
        // Going out of the world throws away pairs and contacts stored under the old child
        // numbers. SyncBody adds the body again.
        RemoveBody(b);
        btCollisionShape* shape;
        std::unique_ptr<btCompoundShape> compound;
        // The cheap case: one part exactly on the body needs no compound around it. A body without
        // any part gets an empty compound, so it can still move.
        if (b.parts.size() == 1 && b.parts[0]->pos == Vector3(0) && b.parts[0]->rot == Quaternion(1, 0, 0, 0)) {
            shape = b.parts[0]->shape.get();
        } else {
            compound = std::make_unique<btCompoundShape>();
            for (ColliderSlot* p : b.parts) compound->addChildShape(Pose(p->pos, p->rot), p->shape.get());
            shape = compound.get();
        }
        if (!b.body) {
            // Mass 0 is only a placeholder; ApplyParams gives the real one in the same sync. There
            // is no motion state, so poses are read and written on the body directly.
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
            b.body = std::make_unique<btRigidBody>(info);
            b.body->setUserPointer(&b);
            b.body->setUserIndex(kBodyObject);
            b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
            // Otherwise adding the body to the world would replace the gravity chosen by
            // ApplyParams with the world's.
            b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            Transform* t = b.rb->transform();
            b.pos = t->position();
            b.rot = t->rotation();
            b.body->setWorldTransform(Pose(b.pos, b.rot));
            // Without this a kinematic body would seem to have travelled from the origin within
            // its first step and get a huge velocity.
            b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        } else {
            b.body->setCollisionShape(shape);
        }
        // Frees the old compound only now that the body points to the new shape.
        b.compound = std::move(compound);
        b.shapeDirty = false;
        b.paramsApplied = false;  // inertia follows the shape
    }

    void ApplyParams(BodySlot& b, float dt) {
        Rigidbody& rb = *b.rb;
        // Bullet takes a mass of 0 as static, so zero and negative values are raised to a tiny
        // one.
        float mass = std::max(rb.mass, 1e-4f);
        btRigidBody& body = *b.body;
        if (!b.paramsApplied || rb.isKinematic != b.kinematic || mass != b.mass || rb.useGravity != b.gravity) {
            if (rb.isKinematic != b.kinematic) RemoveBody(b);  // broadphase group changes
            b.kinematic = rb.isKinematic;
            b.mass = mass;
            b.gravity = rb.useGravity;
            if (b.kinematic) {
                body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
                body.setMassProps(0.0f, btVector3(0, 0, 0));
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
                // Kinematic bodies must not fall asleep, or their moves by code would no longer be
                // turned into velocity.
                body.forceActivationState(DISABLE_DEACTIVATION);
            } else {
                body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
                // The fallback for a body without any shape is the inertia of a unit cube, m (1 +
                // 1) / 12 = m / 6; a mass of 3 gives 0.5 on each axis.
                btVector3 inertia(mass / 6.0f, mass / 6.0f, mass / 6.0f);
                const btCollisionShape* s = body.getCollisionShape();
                if (!(s->isCompound() && static_cast<const btCompoundShape*>(s)->getNumChildShapes() == 0))
                    s->calculateLocalInertia(mass, inertia);
                body.setMassProps(mass, inertia);
                // Bullet's plain setter leaves DISABLE_DEACTIVATION in place, so a body that was
                // kinematic has to be forced out of it to be able to sleep again.
                if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
                body.activate(true);
            }
            body.setGravity(b.gravity ? kGravity : btVector3(0, 0, 0));
            body.updateInertiaTensor();
            b.paramsApplied = true;
            b.drag = -1;  // re-apply below
            b.constraints = -1;
        }
        // The step length counts as a change too, since the same drag gives another damping value
        // for another dt.
        if (rb.drag != b.drag || rb.angularDrag != b.angularDrag || dt != appliedDt) {
            b.drag = rb.drag;
            b.angularDrag = rb.angularDrag;
            body.setDamping(Damping(rb.drag, dt), Damping(rb.angularDrag, dt));
        }
        if (rb.constraints != b.constraints) {
            int f = b.constraints = rb.constraints;
            using namespace RigidbodyConstraints;
            // A factor of 0 freezes that world axis and 1 leaves it free.
            body.setLinearFactor(btVector3(f & FreezePositionX ? 0 : 1, f & FreezePositionY ? 0 : 1,
                                           f & FreezePositionZ ? 0 : 1));
            body.setAngularFactor(btVector3(f & FreezeRotationX ? 0 : 1, f & FreezeRotationY ? 0 : 1,
                                            f & FreezeRotationZ ? 0 : 1));
        }
    }

    // Brings one body up to date: parameters, then pose, then into the world, then the requests
    // made by code. Needs b.body, which Sync makes sure of through RebuildShape.
    void SyncBody(BodySlot& b, float dt) {
        Rigidbody& rb = *b.rb;
        btRigidBody& body = *b.body;
        ApplyParams(b, dt);

        Transform* t = rb.transform();
        Vector3 p = t->position();
        Quaternion q = t->rotation();
        // b.pos and b.rot are what the last sync or WriteBack left in the transform, so a
        // difference here is a move made by code or by a parent.
        if (p != b.pos || q != b.rot) {
            // Moved by code: a kinematic body keeps its previous pose as the
            // interpolation start, so Bullet gives it the velocity of the move.
            b.pos = p;
            b.rot = q;
            body.setWorldTransform(Pose(p, q));
            // A dynamic body is teleported: its interpolation start moves along, and it wakes
            // because what held it up may be gone.
            if (!b.kinematic) {
                body.setInterpolationWorldTransform(body.getWorldTransform());
                body.activate(true);
            }
        }
        // After the parameters and the pose, so that the body enters with the right group and a
        // box in the right place.
        AddBody(b);

        if (!b.kinematic) {
            // Setting a velocity directly bypasses the factors, so frozen axes are zeroed by hand.
            const btVector3& lf = body.getLinearFactor();
            const btVector3& af = body.getAngularFactor();
            if (rb.velocitySet_) body.setLinearVelocity(ToBt(rb.velocity_) * lf);
            if (rb.angularVelocitySet_) body.setAngularVelocity(ToBt(rb.angularVelocity_) * af);
            // May run in a query's sync between steps. Bullet keeps the force until the end of the
            // next step, so clearing force_ below loses nothing.
            if (rb.force_ != Vector3(0)) body.applyCentralForce(ToBt(rb.force_));
            if (rb.velocitySet_ || rb.angularVelocitySet_ || rb.force_ != Vector3(0)) body.activate(true);
            // Comes last, so a sleep request wins over a velocity set since the previous sync.
            if (rb.sleepRequested_) {
                body.setLinearVelocity(btVector3(0, 0, 0));
                body.setAngularVelocity(btVector3(0, 0, 0));
                body.setActivationState(ISLAND_SLEEPING);
            }
        }
        // Cleared for kinematic bodies as well, so an old request does not take effect when the
        // body turns dynamic later.
        rb.velocitySet_ = rb.angularVelocitySet_ = rb.sleepRequested_ = false;
        rb.force_ = Vector3(0);
    }

    void Sync(float dt) {
        // Bodies first, so that colliders can find theirs; the shapes last,
        // once every part is known.
        wanted.assign(bodies.size(), 0);
        for (size_t i = 0; i < bodies.size(); ++i) {
            BodySlot& b = *bodies[i];
            wanted[i] = Resolve(b.rb, false).wanted;
            // Only taken out: the Bullet body and its settings stay, ready for when the object is
            // active again.
            if (!wanted[i]) RemoveBody(b);
        }
        for (auto& s : colliders) SyncCollider(*s);
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (!wanted[i]) continue;
            BodySlot& b = *bodies[i];
            if (b.shapeDirty || !b.body) RebuildShape(b);
            SyncBody(b, dt);
        }
        // Set after the loop, because ApplyParams compares dt with the previous value.
        appliedDt = dt;
    }

    // Queries between steps see the scene as it is now.
    void PrepareQuery() {
        // Before the first step there is no step length yet, so a usual one stands in for the
        // damping.
        Sync(appliedDt > 0 ? appliedDt : 0.02f);
        // The sync only set new poses; the broad phase searches boxes, which would still lie at
        // the old places.
        world.updateAabbs();
    }

    void WriteBack() {
        for (auto& bp : bodies) {
            BodySlot& b = *bp;
            // Kinematic bodies are led by their transform, not the other way round, and a sleeping
            // body has not moved.
            if (!b.inWorld || b.kinematic || !b.body->isActive()) continue;
            Transform* t = b.rb->transform();
            const btTransform& tr = b.body->getWorldTransform();
            t->SetPosition(FromBt(tr.getOrigin()));
            t->SetRotation(FromBt(tr.getRotation()));
            // What the transform holds after the write, so that only code moves count as moves.
            b.pos = t->position();
            b.rot = t->rotation();
        }
    }

    static btVector3 VelocityOf(const ColliderSlot* s, bool preStep) {
        const BodySlot* b = s->owner;
        // Static colliders, and bodies not in the world, count as standing still.
        if (!b || !b->body || !b->inWorld) return btVector3(0, 0, 0);
        // A kinematic body's velocity comes out of the step that moved it.
        if (preStep && !b->kinematic) return b->preStepVelocity;
        return b->body->getLinearVelocity();
    }

    // ---- contact and trigger reports ----

    // Every touching collider pair of this step into `found`, sorted by key
    // (a pair may come from several manifolds: those stay next to each other).
    void FindTouching() {
        found.clear();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int count = m->getNumContacts();
            // No pair has key 0, because the higher of two different ids is at least 1.
            uint64_t last = 0;
            for (int j = 0; j < count; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                // Bullet also keeps points for shapes that are merely near. At 0.01 or closer they
                // count as touching, at 0.02 they do not.
                if (pt.getDistance() > kContactOffset) continue;
                ColliderSlot* s0 = ColliderAt(m->getBody0(), pt.m_index0);
                ColliderSlot* s1 = ColliderAt(m->getBody1(), pt.m_index1);
                if (!s0 || !s1 || s0 == s1 || !s0->live || !s1->live) continue;
                uint64_t key = PairKey(s0->collider->id(), s1->collider->id());
                if (key == last) continue;
                last = key;
                // Stored points can outlast a change in what is ignored, so the rule is applied
                // again here.
                if (owner->IsIgnored(s0->collider, s1->collider)) continue;
                bool zeroIsA = s0->collider->id() < s1->collider->id();
                found.push_back({key, zeroIsA ? s0 : s1, zeroIsA ? s1 : s0, s0->trigger || s1->trigger, i});
            }
        }
        std::sort(found.begin(), found.end(), [](const Touch& x, const Touch& y) {
            return x.key != y.key ? x.key < y.key : x.manifold < y.manifold;
        });
    }

    // The contact points of a new pair, seen from its lower-id side.
    std::vector<ContactPoint> ContactsOf(const Touch* first, const Touch* end) {
        std::vector<ContactPoint> out;
        for (const Touch* t = first; t != end; ++t) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(t->manifold);
            for (int j = 0; j < m->getNumContacts(); ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                if (pt.getDistance() > kContactOffset) continue;
                ColliderSlot* s0 = ColliderAt(m->getBody0(), pt.m_index0);
                ColliderSlot* s1 = ColliderAt(m->getBody1(), pt.m_index1);
                // A manifold of a compound mixes points of several child pairs, so the ones of
                // other keys are left out.
                if (!s0 || !s1 || PairKey(s0->collider->id(), s1->collider->id()) != t->key) continue;
                // Bullet's normal points from body 1 towards body 0.
                Vector3 normal = FromBt(pt.m_normalWorldOnB);
                ContactPoint cp;
                // Halfway between the two surfaces, which lie apart or overlap by the separation.
                cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                // When a is on body 0 the normal already points towards it; when a is on body 1 it
                // must be turned. A box as a, lying on the sea, gets (0, 1, 0) either way.
                cp.normal = s0 == t->a ? normal : -normal;
                cp.separation = pt.getDistance();
                cp.thisCollider = t->a->collider;
                cp.otherCollider = t->b->collider;
                out.push_back(cp);
            }
        }
        return out;
    }

    // relA is a's velocity minus b's, so b gets it negated. Each side is checked just before its
    // own call, since the first handler may have asked for the second to be destroyed.
    static void DeliverExit(const PairState& st, const Vector3& relA) {
        ReportKind kind = st.trigger ? ReportKind::TriggerExit : ReportKind::CollisionExit;
        if (st.enteredA && !Gone(st.a)) Deliver(st.a, st.b, kind, nullptr, relA);
        if (st.enteredB && !Gone(st.b)) Deliver(st.b, st.a, kind, nullptr, -relA);
    }

    Vector3 CurrentRelativeVelocity(const Collider* a, const Collider* b) const {
        // Velocity after the step, unlike in enter reports. A collider being unregistered has lost
        // its slot by now and counts as still.
        auto v = [](const Collider* c) { return c->slot_ ? VelocityOf(c->slot_, false) : btVector3(0, 0, 0); };
        return FromBt(v(a) - v(b));
    }

    // Binary search, so touching must stay sorted by key. The pointer holds only until the list
    // changes next.
    PairState* FindPair(uint64_t key) {
        auto it = std::lower_bound(touching.begin(), touching.end(), key,
                                   [](const PairState& p, uint64_t k) { return p.key < k; });
        return it != touching.end() && it->key == key ? &*it : nullptr;
    }

    void Report() {
        FindTouching();

        // Merge last step's pairs with this step's: both sorted by key.
        struct Exit {
            PairState state;
            Vector3 relativeVelocity;
        };
        std::vector<Exit> exits;
        std::vector<std::pair<size_t, size_t>> enters;  // runs in `found`
        nextTouching.clear();
        size_t i = 0, k = 0;
        // With old keys 3, 5 and new keys 5, 8, pair 3 ends, 5 goes on and 8 begins. Both lists
        // are walked once, and nextTouching comes out sorted as well.
        while (i < touching.size() || k < found.size()) {
            size_t runEnd = k;
            if (k < found.size())
                while (runEnd < found.size() && found[runEnd].key == found[k].key) ++runEnd;
            bool hasOld = i < touching.size();
            bool hasNew = k < found.size();
            if (hasOld && (!hasNew || touching[i].key < found[k].key)) {
                exits.push_back({touching[i], CurrentRelativeVelocity(touching[i].a, touching[i].b)});
                ++i;
            } else if (hasNew && (!hasOld || found[k].key < touching[i].key)) {
                const Touch& t = found[k];
                nextTouching.push_back({t.key, t.a->collider, t.b->collider, t.trigger});
                enters.emplace_back(k, runEnd);
                k = runEnd;
            } else if (touching[i].trigger != found[k].trigger) {
                // Became or stopped being a trigger pair: a new kind of touch.
                exits.push_back({touching[i], CurrentRelativeVelocity(touching[i].a, touching[i].b)});
                const Touch& t = found[k];
                nextTouching.push_back({t.key, t.a->collider, t.b->collider, t.trigger});
                enters.emplace_back(k, runEnd);
                ++i;
                k = runEnd;
            } else {
                // Copies the old state, not the new touch, to keep the entered flags.
                nextTouching.push_back(touching[i]);
                ++i;
                k = runEnd;
            }
        }
        // Swapped before any handler runs, so a collider unregistered by a handler is removed from
        // the list that counts, and FindPair sees the new pairs.
        touching.swap(nextTouching);
        if (exits.empty() && enters.empty()) return;

        // Copied out before any handler runs: a handler may query, which syncs.
        struct Enter {
            uint64_t key;
            Collider* a;
            Collider* b;
            bool trigger;
            std::vector<ContactPoint> contacts;
            Vector3 relativeVelocity;
        };
        std::vector<Enter> news;
        for (auto [from, to] : enters) {
            const Touch& t = found[from];
            Enter e{t.key, t.a->collider, t.b->collider, t.trigger, {}, Vector3(0)};
            // The run's end may equal the size of found, hence data() + to and no indexing.
            // Trigger pairs carry no contacts.
            if (!t.trigger) e.contacts = ContactsOf(&found[from], found.data() + to);
            e.relativeVelocity = FromBt(VelocityOf(t.a, true) - VelocityOf(t.b, true));
            news.push_back(std::move(e));
        }

        // Exits before enters, so a pair that changed its kind hears the old touch end before the
        // new one begins.
        for (const Exit& e : exits) DeliverExit(e.state, e.relativeVelocity);
        for (const Enter& e : news) {
            ReportKind kind = e.trigger ? ReportKind::TriggerEnter : ReportKind::CollisionEnter;
            // A side that went away during earlier reports gets nothing more;
            // the other side still hears of the touch that happened.
            if (!Gone(e.a)) {
                Deliver(e.a, e.b, kind, &e.contacts, e.relativeVelocity);
                // Looked up again after the call, because the handler may have unregistered a
                // collider and taken the pair out. The flag is what later entitles this side to an
                // exit.
                if (PairState* p = FindPair(e.key)) p->enteredA = true;
            }
            if (!Gone(e.b)) {
                std::vector<ContactPoint> flipped = Flipped(e.contacts);
                Deliver(e.b, e.a, kind, &flipped, -e.relativeVelocity);
                if (PairState* p = FindPair(e.key)) p->enteredB = true;
            }
        }
    }

    // ---- queries ----

    void SlotsOf(const btCollisionObject* o, std::vector<ColliderSlot*>& out) const {
        // A body stands for all of its parts, so one broad-phase hit can yield several colliders,
        // which the caller tests singly.
        if (o->getUserIndex() == kBodyObject) {
            for (ColliderSlot* p : static_cast<const BodySlot*>(o->getUserPointer())->parts) out.push_back(p);
        } else if (o->getUserIndex() == kColliderObject) {
            out.push_back(static_cast<ColliderSlot*>(o->getUserPointer()));
        }
    }
};

// ---- the service ----

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime) {}

PhysicsWorld::~PhysicsWorld() { Teardown(); }


// Made by the first registration or ignored pair. The step and the queries look at impl_ directly,
// so a scene without physics never builds a Bullet world.
PhysicsWorld::Impl& PhysicsWorld::impl() {
    if (!impl_) impl_ = std::make_unique<Impl>(this);
    return *impl_;
}

void PhysicsWorld::Teardown() { impl_.reset(); }

void PhysicsWorld::SceneLoaded(Scene&) {
    // Clears the slots of anything registered before this call; it would have to register again.
    Teardown();
    steps_ = 0;
}

void PhysicsWorld::SceneUnloading(Scene&) { Teardown(); }

void PhysicsWorld::FixedStep(float dt) {
    ++steps_;
    if (!impl_) return;  // nothing physical in this scene yet
    Impl& w = *impl_;
    w.Sync(dt);
    // After the sync, so velocities just set by code are included, and before the solver changes
    // them: this is the impact speed in enter reports.
    for (auto& b : w.bodies)
        if (b->inWorld) b->preStepVelocity = b->body->getLinearVelocity();
    // With 0 substeps Bullet makes one step of exactly dt, with no leftover time and no
    // interpolated poses.
    w.world.stepSimulation(dt, 0, dt);
    // Before the reports, so handlers find the transforms where the step put them.
    w.WriteBack();
    w.Report();
}

void PhysicsWorld::Register(Collider* c) {
    // A second registration does nothing; one component has at most one slot.
    if (!c || c->slot_) return;
    Impl& w = impl();
    auto s = std::make_unique<ColliderSlot>();
    s->world = this;
    s->collider = c;
    c->slot_ = s.get();
    // Nothing is in Bullet yet. The next sync, from a step or a query, makes the shape, so the
    // collider may still be changed until then.
    w.colliders.push_back(std::move(s));
}

void PhysicsWorld::Register(Rigidbody* rb) {
    if (!rb || rb->slot_) return;
    Impl& w = impl();
    auto b = std::make_unique<BodySlot>();
    b->world = this;
    b->rb = rb;
    rb->slot_ = b.get();
    w.bodies.push_back(std::move(b));
}

void PhysicsWorld::Unregister(Collider* c, bool reportExits) {
    if (!c || !c->slot_ || c->slot_->world != this || !impl_) return;
    Impl& w = *impl_;
    ColliderSlot* s = c->slot_;
    // Must come while the slot still exists, since Bullet's objects and the owner's part list
    // point to it.
    w.Detach(*s);
    c->slot_ = nullptr;
    w.colliders.erase(std::remove_if(w.colliders.begin(), w.colliders.end(),
                                     [s](const std::unique_ptr<ColliderSlot>& p) { return p.get() == s; }),
                      w.colliders.end());
    for (auto it = w.ignored.begin(); it != w.ignored.end();) {
        // The id may be either half of the key, so both are compared.
        if ((*it >> 32) == c->id() || (*it & 0xffffffffu) == c->id()) it = w.ignored.erase(it);
        else ++it;
    }
    // Whoever it touched hears the touch end, while this collider is still valid.
    std::vector<PairState> exits;
    for (const PairState& p : w.touching)
        if (p.a == c || p.b == c) exits.push_back(p);
    // Taken out of the list before any handler runs, as a handler may unregister more colliders
    // and change it.
    w.touching.erase(std::remove_if(w.touching.begin(), w.touching.end(),
                                    [c](const PairState& p) { return p.a == c || p.b == c; }),
                     w.touching.end());
    if (!reportExits) return;
    for (const PairState& st : exits) Impl::DeliverExit(st, w.CurrentRelativeVelocity(st.a, st.b));
}

void PhysicsWorld::Unregister(Rigidbody* rb) {
    if (!rb || !rb->slot_ || rb->slot_->world != this || !impl_) return;
    Impl& w = *impl_;
    BodySlot* b = rb->slot_;
    w.RemoveBody(*b);
    // Its colliders stay; the next step makes them static or parts of a body above.
    for (auto& s : w.colliders) {
        if (s->owner != b) continue;
        // A trigger keeps its own object and only forgets the body. A part loses its shape and is
        // no longer live, which makes the next SyncCollider attach it anew.
        if (s->object) {
            s->owner = nullptr;
        } else {
            s->shape.reset();
            s->owner = nullptr;
            s->live = false;
        }
    }
    rb->slot_ = nullptr;
    w.bodies.erase(std::remove_if(w.bodies.begin(), w.bodies.end(),
                                  [b](const std::unique_ptr<BodySlot>& p) { return p.get() == b; }),
                   w.bodies.end());
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, bool hitTriggers) {
    std::vector<RaycastHit> hits;
    // Written as a negation so that NaN is refused along with zero and negative lengths.
    if (!impl_ || !(maxDistance > 0.0f)) return hits;
    Vector3 dir = Vec3::Normalized(ray.direction);
    if (dir == Vector3(0)) return hits;
    Impl& w = *impl_;
    w.PrepareQuery();

    // An infinite length would give no usable end point for the broad phase. The exact test
    // further down still gets the caller's maxDistance.
    float length = std::min(maxDistance, kMaxRayLength);
    btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * length);
    Candidates cb;
    btVector3 d = ToBt(dir);
    for (int i = 0; i < 3; ++i) {
        // The box test multiplies by the inverse direction; a large number stands in where an axis
        // is 0, to avoid dividing by it.
        cb.m_rayDirectionInverse[i] = d[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / d[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0.0f;
    }
    cb.m_lambda_max = d.dot(to - from);
    w.broadphase.rayTest(from, to, cb);

    std::vector<ColliderSlot*> slots;
    for (const btCollisionObject* o : cb.objects) w.SlotsOf(o, slots);
    Ray unit{ray.origin, dir};
    for (ColliderSlot* s : slots) {
        if (!s->live || (s->trigger && !hitTriggers)) continue;
        RaycastHit h;
        // The unit direction makes the returned distance a length in world units. Both hit fields
        // used below are filled by this call.
        if (!s->collider->IntersectRay(unit, maxDistance, h.distance, h.normal)) continue;
        h.collider = s->collider;
        h.rigidbody = s->collider->attachedRigidbody();
        h.gameObject = s->collider->gameObject;
        h.transform = h.gameObject->transform;
        h.point = unit.GetPoint(h.distance);
        hits.push_back(h);
    }
    // Equal distances are ordered by id, so the result does not depend on the broad phase's order.
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider->id() < b.collider->id();
    });
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& centre, float radius, bool hitTriggers) {
    std::vector<Collider*> out;
    // A radius of 0 is allowed and asks which colliders contain or touch the point.
    if (!impl_ || radius < 0.0f) return out;
    Impl& w = *impl_;
    w.PrepareQuery();
    Candidates cb;
    btVector3 r(radius, radius, radius);
    w.broadphase.aabbTest(ToBt(centre) - r, ToBt(centre) + r, cb);
    std::vector<ColliderSlot*> slots;
    for (const btCollisionObject* o : cb.objects) w.SlotsOf(o, slots);
    for (ColliderSlot* s : slots) {
        if (!s->live || (s->trigger && !hitTriggers)) continue;
        // The search box reaches beyond the sphere. For radius 2 at the origin, a nearest point of
        // (1.9, 1.9, 0) is inside the box, but its squared distance of 7.22 exceeds 4.
        if (Vec3::SqrMagnitude(s->collider->ClosestPoint(centre) - centre) <= radius * radius)
            out.push_back(s->collider);
    }
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->id() < b->id(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Works on ids, so it can be called before either collider is simulated.
void PhysicsWorld::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    Impl& w = impl();
    uint64_t key = PairKey(a->id(), b->id());
    if (!ignore) {
        // Only this pair's own entry goes; a shared ignore group or a side can still keep the two
        // apart.
        w.ignored.erase(key);
        return;
    }
    w.ignored.insert(key);
    // A collider not simulated yet (a shot just made) has no points to drop:
    // the scan of every contact is for pairs already in the world.
    if (!a->slot_ || !a->slot_->live || !b->slot_ || !b->slot_->live) return;
    // Points found before now would still push the pair apart at the next step.
    w.DropContacts([key](const ColliderSlot* s0, const ColliderSlot* s1) {
        return PairKey(s0->collider->id(), s1->collider->id()) == key;
    });
}

// To be called once the collider has its new group: drops the stored points between it and members
// of that group, which the solver would otherwise still use.
void PhysicsWorld::DropGroupContacts(const Collider* c) {
    if (!impl_ || !c || c->ignoreGroup() == 0) return;
    impl_->DropContacts([c](const ColliderSlot* s0, const ColliderSlot* s1) {
        return (s0->collider == c || s1->collider == c) &&
               s0->collider->ignoreGroup() == s1->collider->ignoreGroup();
    });
}

// For a change that alters what the pair filter would answer, such as a new side; re-adding makes
// it ask again.
void PhysicsWorld::Refilter(const Collider* c) {
    if (!impl_ || !c || !c->slot_ || c->slot_->world != this) return;
    impl_->ReAdd(*c->slot_);
}

bool PhysicsWorld::IsIgnored(const Collider* a, const Collider* b) const {
    // Group 0 means no group, so two colliders without one do not ignore each other.
    if (a->ignoreGroup() != 0 && a->ignoreGroup() == b->ignoreGroup()) return true;
    // Applies when exactly one of the two is a trigger and that trigger has a side. This decides
    // single parts of a body which the pair filter let through as a whole.
    if (a->isTrigger != b->isTrigger && (a->isTrigger ? a : b)->side() != 0 &&
        Unsensed(a->isTrigger ? a : b, a->isTrigger ? b : a))
        return true;
    // Asked for many pairs in every step, so the empty check saves the hashing when no pair was
    // ever ignored.
    return impl_ && !impl_->ignored.empty() && impl_->ignored.count(PairKey(a->id(), b->id())) > 0;
}

REGISTER_SERVICE(PhysicsWorld, ServiceRank::Physics);

}  // namespace engine
