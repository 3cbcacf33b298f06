/*
 * Mirrors scene objects that have colliders or a rigid body into Bullet, one Entry per game
 * object, and copies the simulated motion back to their transforms. Registration calls only edit
 * an Entry and tear down its Bullet objects; the rebuild waits for syncIn, which both step and
 * raycast run first. A step then simulates, runs syncOut, and collects and delivers contacts.
 * Bullet objects lead back to their Entry through the user pointer and to a collider through the
 * user index or child index. The pose stored in an Entry is the last one exchanged with Bullet, so
 * a transform that differs from it was moved by game code.
 */
#include "engine/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/game_object.hpp"
#include "engine/world/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/contact_pairs.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render_model/camera.hpp"

namespace engine {

namespace {

btVector3 bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
// Component order differs: Bullet's constructor takes w last, glm's takes it first, so identity is
// (0, 0, 0, 1) here and (1, 0, 0, 0) there.
btQuaternion bt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat gl(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

// A pair counts as touching while its manifold holds a point this close.
constexpr float kTouchDistance = 0.005f;
// Far enough for "no limit" without overflowing Bullet's float ray maths.
constexpr float kLongestRay = 1.0e6f;

// Each object joins one group and carries a mask of the groups it may meet. Bodies and the
// triggers they carry accept both; statics accept only kBodyGroup.
enum Group : int { kBodyGroup = 1, kStaticGroup = 2 };

// Bullet's damping multiplies velocity by (1 - d)^dt each step; this d makes
// that the engine rule v / (1 + drag * dt) at the fixed step.
float dampingFor(float drag, double dt) {
    // Written as a negation so that a NaN drag also gives no damping.
    if (!(drag > 0)) return 0.0f;
    // With drag 1 and dt 0.02 this is 1 - 1.02^-50, about 0.63; Bullet then scales by 0.37^0.02,
    // which is 1 / 1.02 per step.
    return static_cast<float>(1.0 - std::pow(1.0 + drag * dt, -1.0 / dt));
}

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(glm::quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// Fields set from code are not checked like a scene file's: a NaN or negative
// extent becomes nothing rather than poisoning Bullet's tree.
glm::vec3 usable(glm::vec3 v) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(v[i]) || v[i] < 0) v[i] = 0;
    return v;
}

// The half extents mean different things per shape: a box uses all three, a sphere takes x as its
// radius, a capsule takes x as radius and y as half its full height. The scale must already be
// non-negative, as build makes it.
std::unique_ptr<btCollisionShape> makeShape(const Collider& c, glm::vec3 scale) {
    glm::vec3 h = usable(c.halfExtents());
    switch (c.shape()) {
    case Collider::Shape::Box:
        return std::make_unique<btBoxShape>(bt(h * scale));
    case Collider::Shape::Sphere:
        // A sphere can't be stretched, so the largest axis wins: radius 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        return std::make_unique<btSphereShape>(h.x * std::max({scale.x, scale.y, scale.z}));
    case Collider::Shape::Capsule: {
        float r = h.x * std::max(scale.x, scale.z);
        float half = h.y * scale.y;
        // Bullet wants the length between the cap centres, while half includes the caps. Radius
        // 0.5 and half 1 give 2 * (1 - 0.5) = 1, for a full height of 2. A capsule shorter than
        // its caps is clamped to 0 and acts as a sphere.
        return std::make_unique<btCapsuleShape>(r, std::max(0.0f, 2.0f * (half - r)));
    }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

// Everything physics knows of one scene object: its enabled colliders and
// body, and the Bullet objects built from them.
struct Entry {
    GameObject* go = nullptr;
    Rigidbody* rb = nullptr;
    std::vector<Collider*> colliders;  // enabled, in registration order
    // Set by teardown and cleared by build; while it is set after a teardown, Bullet holds nothing
    // for this object.
    bool dirty = true;

    // Bullet objects refer to their shapes by raw pointer, so these must outlive the compound, the
    // body and the loose objects.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider*> bodyParts;  // compound child index -> collider
    std::vector<std::unique_ptr<btCollisionObject>> loose;  // statics and triggers
    // Runs parallel to loose; each loose object's user index is its position in both lists.
    std::vector<Collider*> looseColliders;

    // What was last written to (or read back from) Bullet.
    glm::vec3 pos{0.0f};
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    // The body's settings as built; a change rebuilds it.
    float mass = 0, drag = 0, angularDrag = 0;
    bool kinematic = false, gravity = true, freeze = false;
    // Not reset by a rebuild, so an entry logs at most one warning in its lifetime.
    bool warned = false;

    // A body exists only while rb is set, so testing body first guards the dereference.
    bool dynamic() const { return body && !rb->isKinematic; }
    Collider* colliderOf(const btCollisionObject* o, int child) const {
        // Loose objects carry an index of 0 or more, the body carries -1. For the body, a child
        // outside the list, such as the -1 raycast passes when no child was reported, falls back
        // to part 0.
        int index = o->getUserIndex();
        if (index >= 0) return looseColliders[static_cast<std::size_t>(index)];
        if (bodyParts.empty()) return nullptr;
        if (child < 0 || child >= static_cast<int>(bodyParts.size())) child = 0;
        return bodyParts[static_cast<std::size_t>(child)];
    }
};

Entry* entryOf(const btCollisionObject* o) { return static_cast<Entry*>(o->getUserPointer()); }

// Keeps statics from pairing with statics, and an object's parts from pairing with each other.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Both sides must accept each other. Two statics fail because group 2 is not in their mask
        // of 1.
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
        auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
        // A body and the triggers it carries share one Entry, so they never pair.
        return entryOf(oa) != entryOf(ob);
    }
};

}  // namespace

struct PhysicsWorld::Impl {
    World& world;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;  // before the dynamics world, which holds on to it
    // Holds raw pointers to the members above, so it must be declared after them: members are
    // destroyed in reverse order.
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

    std::vector<std::unique_ptr<Entry>> entries;  // registration order: the order Bullet sees them in
    // Points into entries without owning. Entries are held by unique_ptr so their addresses stay
    // fixed when the vector grows, which Bullet's user pointers depend on too.
    std::unordered_map<const GameObject*, Entry*> byObject;
    unsigned nextSerial = 1;
    ContactPairs contacts;
    // Stays true while callbacks are delivered, so a callback that calls step is refused.
    bool stepping = false;

    explicit Impl(World& w) : world(w) {
        dynamics.setGravity(btVector3(0, -9.81f, 0));
        // An installed callback replaces Bullet's own group and mask test, which is why PairFilter
        // repeats it.
        dynamics.getPairCache()->setOverlapFilterCallback(&filter);
    }
    ~Impl() {
        // The world has destroyed its objects by now; their components are gone.
        for (auto& e : entries) {
            // With rb cleared, teardown skips writing the velocities back into it.
            e->rb = nullptr;
            teardown(*e);
        }
    }

    Entry& entryFor(GameObject& go) {
        if (auto it = byObject.find(&go); it != byObject.end()) return *it->second;
        auto e = std::make_unique<Entry>();
        e->go = &go;
        Entry* raw = e.get();
        entries.push_back(std::move(e));
        byObject.emplace(&go, raw);
        return *raw;
    }
    Entry* find(const GameObject& go) const {
        auto it = byObject.find(&go);
        return it == byObject.end() ? nullptr : it->second;
    }

    // Removes the entry's Bullet objects (keeping the body's velocity) and
    // marks it for a rebuild; an entry with nothing left goes away.
    void teardown(Entry& e) {
        if (e.body) {
            if (e.rb) {
                e.rb->velocity_ = gl(e.body->getLinearVelocity());
                e.rb->angularVelocity_ = gl(e.body->getAngularVelocity());
            }
            // The dynamics world keeps raw pointers, so each object must leave it before being
            // freed.
            dynamics.removeRigidBody(e.body.get());
            e.body.reset();
        }
        for (auto& o : e.loose) dynamics.removeCollisionObject(o.get());
        e.loose.clear();
        e.looseColliders.clear();
        e.bodyParts.clear();
        e.compound.reset();
        e.shapes.clear();
        e.dirty = true;
    }
    // For a change in which colliders or body an object has. The entry is destroyed once it has
    // neither, so callers must not touch e afterwards.
    void changedStructure(Entry& e) {
        teardown(e);
        if (e.colliders.empty() && !e.rb) {
            // Must come before the erase below, which frees the entry that e.go is read from.
            byObject.erase(e.go);
            std::erase_if(entries, [&](const std::unique_ptr<Entry>& p) { return p.get() == &e; });
        }
    }

    btTransform placement(const Entry& e) const { return btTransform(bt(e.rot), bt(e.pos)); }
    btTransform offset(const Collider& c, glm::vec3 scale) const {
        // The centre scales with the object: (0, 1, 0) at scale 2 sits 2 units up. A non-finite
        // centre counts as zero.
        return btTransform(btQuaternion::getIdentity(), bt(finite(c.center) ? c.center * scale : glm::vec3(0.0f)));
    }

    void build(Entry& e) {
        // Saves the old body's velocity into the Rigidbody, from where the new body picks it up
        // below. It also sets dirty, so the flag is cleared only afterwards.
        teardown(e);
        e.dirty = false;
        Transform& t = e.go->transform();
        // A non-finite pose leaves the last good one in place, or the origin and identity for a
        // new entry.
        if (finite(t.position()) && finite(t.rotation())) {
            e.pos = t.position();
            e.rot = t.rotation();
        }
        // Mirrored scales lose their sign, since shapes need non-negative sizes: -2 becomes 2.
        e.scale = usable(glm::abs(t.lossyScale()));
        btTransform world = placement(e);
        if (e.rb) {
            const Rigidbody& rb = *e.rb;
            // These copies are what settingsChanged compares against, so a setting used in this
            // build has to be both copied here and compared there.
            e.mass = rb.mass;
            e.kinematic = rb.isKinematic;
            e.gravity = rb.useGravity;
            e.drag = rb.drag;
            e.angularDrag = rb.angularDrag;
            e.freeze = rb.freezeRotation;
            e.compound = std::make_unique<btCompoundShape>();
        }
        for (Collider* c : e.colliders) {
            e.shapes.push_back(makeShape(*c, e.scale));
            btCollisionShape* shape = e.shapes.back().get();
            // Solid colliders of a body merge into its compound. Triggers, and all colliders of an
            // object without a body, become separate collision objects.
            if (e.rb && !c->isTrigger) {
                e.compound->addChildShape(offset(*c, e.scale), shape);
                e.bodyParts.push_back(c);
                continue;
            }
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shape);
            o->setWorldTransform(world * offset(*c, e.scale));
            o->setUserPointer(&e);
            // Taken before the collider is pushed below, so it equals the index the collider will
            // get.
            o->setUserIndex(static_cast<int>(e.looseColliders.size()));
            // Bullet still reports contacts for such an object but applies no response to them.
            // The raycast filter recognises triggers by this same flag.
            int flags = c->isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
            if (e.rb) {
                // A trigger carried by a body: it moves with the body and may meet statics.
                o->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
                o->setActivationState(DISABLE_DEACTIVATION);
                dynamics.addCollisionObject(o.get(), kBodyGroup, kBodyGroup | kStaticGroup);
            } else {
                o->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
                dynamics.addCollisionObject(o.get(), kStaticGroup, kBodyGroup);
            }
            e.looseColliders.push_back(c);
            e.loose.push_back(std::move(o));
        }
        if (!e.rb) return;
        Rigidbody& rb = *e.rb;
        // One centred shape needs no compound around it (the common case, and cheaper to step).
        btCollisionShape* bodyShape = e.compound.get();
        // The lone child has an identity offset, so it can stand in for the compound. Contacts may
        // then carry no child index, which colliderOf resolves to part 0.
        if (e.bodyParts.size() == 1 && e.bodyParts[0]->center == glm::vec3(0.0f))
            bodyShape = e.compound->getChildShape(0);
        // Mass 0 means immovable to Bullet, so a dynamic body gets a small floor to keep a zero or
        // negative mass from freezing it.
        float mass = e.kinematic ? 0.0f : std::max(rb.mass, 1.0e-4f);
        btVector3 inertia(0, 0, 0);
        // A body without solid parts keeps zero inertia, which Bullet treats as infinite: torques
        // don't turn it.
        if (mass > 0 && !e.bodyParts.empty()) bodyShape->calculateLocalInertia(mass, inertia);
        // No motion state is given; poses are exchanged directly in syncIn and syncOut.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, bodyShape, inertia);
        info.m_startWorldTransform = world;
        info.m_friction = 0.5f;
        double dt = fixedStep();
        info.m_linearDamping = dampingFor(rb.drag, dt);
        info.m_angularDamping = dampingFor(rb.angularDrag, dt);
        e.body = std::make_unique<btRigidBody>(info);
        e.body->setUserPointer(&e);
        // Tells colliderOf that this is the body, not a loose object.
        e.body->setUserIndex(-1);
        // Setting a velocity or applying a force doesn't wake a sleeping Bullet body, so bodies
        // are kept from sleeping at all.
        e.body->setActivationState(DISABLE_DEACTIVATION);
        if (e.kinematic) e.body->setCollisionFlags(e.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (e.freeze) e.body->setAngularFactor(0.0f);
        if (!e.gravity) {
            // Must be set before addRigidBody, which otherwise gives the body the world's gravity.
            e.body->setFlags(e.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            e.body->setGravity(btVector3(0, 0, 0));
        }
        if (!e.kinematic) {
            // Hands over the force gathered while there was no body; it acts in the next simulated
            // step.
            e.body->applyCentralForce(bt(rb.pendingForce_));
            e.body->setLinearVelocity(bt(rb.velocity_));
            // The zero angular factor blocks turning by impulses but not a velocity set directly,
            // so a frozen body needs it zeroed here.
            e.body->setAngularVelocity(e.freeze ? btVector3(0, 0, 0) : bt(rb.angularVelocity_));
        }
        // Cleared for kinematic bodies as well, so an old force can't fire once the body turns
        // dynamic.
        rb.pendingForce_ = glm::vec3(0.0f);
        dynamics.addRigidBody(e.body.get(), kBodyGroup, kBodyGroup | kStaticGroup);
    }
    double fixedStep() const { return world.time().fixedDeltaTime(); }
    void warnOnce(Entry& e, const char* what) {
        if (e.warned) return;
        e.warned = true;
        world.logger().warning("\"" + e.go->path() + "\" has " + what);
    }

    // Needs e.rb to be set. Exact float comparison is right here, because the question is whether
    // a field was written since the build, not whether it is close.
    bool settingsChanged(const Entry& e) const {
        const Rigidbody& rb = *e.rb;
        return rb.mass != e.mass || rb.isKinematic != e.kinematic || rb.useGravity != e.gravity ||
               rb.drag != e.drag || rb.angularDrag != e.angularDrag || rb.freezeRotation != e.freeze;
    }

    // Brings Bullet up to date with the scene: rebuilds what changed and
    // moves what game code moved.
    void syncIn() {
        // Rebuilding in registration order keeps the order in which Bullet receives objects
        // repeatable.
        for (auto& p : entries) {
            Entry& e = *p;
            if (!e.dirty && e.rb && settingsChanged(e)) e.dirty = true;
            Transform& t = e.go->transform();
            // Must use the same expression as build; otherwise a mirrored scale would look changed
            // and rebuild on every call.
            if (!e.dirty && usable(glm::abs(t.lossyScale())) != e.scale) e.dirty = true;
            if (e.dirty) {
                build(e);
                continue;
            }
            glm::vec3 pos = t.position();
            glm::quat rot = t.rotation();
            // syncOut stored the simulated pose, so a body moved only by Bullet stops here and
            // isn't written back over itself.
            if (pos == e.pos && rot == e.rot) continue;
            // NaN equals nothing, so it always gets past the check above. Leaving e.pos and e.rot
            // alone keeps the good pose in use.
            if (!finite(pos) || !finite(rot)) {
                warnOnce(e, "a non-finite position or rotation; physics keeps the last good one");
                continue;
            }
            e.pos = pos;
            e.rot = rot;
            btTransform world = placement(e);
            if (e.body) {
                // Only the pose changes: a dynamic body that game code teleports keeps its
                // velocity.
                e.body->setWorldTransform(world);
                // Bullet derives a kinematic body's velocity from the gap between its
                // interpolation and world transforms, and pushes others with it. Closing that gap
                // is right only for dynamic bodies, where a teleport should not count as motion.
                if (!e.kinematic) e.body->setInterpolationWorldTransform(world);
            }
            placeLoose(e, world);
        }
    }
    void placeLoose(Entry& e, const btTransform& world) {
        for (std::size_t i = 0; i < e.loose.size(); ++i)
            e.loose[i]->setWorldTransform(world * offset(*e.looseColliders[i], e.scale));
    }

    void syncOut() {
        for (auto& p : entries) {
            Entry& e = *p;
            // Kinematic and static objects take their pose from the transform, so nothing flows
            // back.
            if (!e.dynamic()) continue;
            const btTransform& w = e.body->getWorldTransform();
            Transform& t = e.go->transform();
            t.setPosition(gl(w.getOrigin()));
            if (!e.freeze) t.setRotation(gl(w.getRotation()));
            // Read back what the transform holds, so the next step sees no move by game code.
            e.pos = t.position();
            e.rot = t.rotation();
            // Carried triggers have to move now: the next syncIn sees an unchanged pose and would
            // leave them behind.
            if (!e.loose.empty()) placeLoose(e, w);
        }
    }

    void collectContacts() {
        contacts.beginStep();
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int best = -1;
            // A manifold can keep points that are still slightly apart. Penetration is negative
            // and counts, as does a gap of 0.004; a gap of 0.01 doesn't. The first point that
            // qualifies stands for the whole manifold.
            for (int k = 0; k < m->getNumContacts(); ++k)
                if (m->getContactPoint(k).getDistance() <= kTouchDistance) {
                    best = k;
                    break;
                }
            if (best < 0) continue;
            const btManifoldPoint& pt = m->getContactPoint(best);
            const btCollisionObject* oa = m->getBody0();
            const btCollisionObject* ob = m->getBody1();
            Collider* ca = entryOf(oa)->colliderOf(oa, pt.m_index0);
            Collider* cb = entryOf(ob)->colliderOf(ob, pt.m_index1);
            if (!ca || !cb) continue;
            ContactPairs::Contact c;
            c.a = ca;
            c.b = cb;
            c.serialA = ca->serial_;
            c.serialB = cb->serial_;
            c.bodyA = entryOf(oa)->rb;
            c.bodyB = entryOf(ob)->rb;
            c.trigger = ca->isTrigger || cb->isTrigger;
            c.point = gl(pt.getPositionWorldOnB());
            // Bullet's normal on B points from B towards A, which is the direction A is pushed.
            c.normalOnA = gl(pt.m_normalWorldOnB);
            // Read after the solver has run, so it already includes the response to this contact.
            c.velocityA = velocityOf(*entryOf(oa));
            c.velocityB = velocityOf(*entryOf(ob));
            contacts.add(c);
        }
        contacts.endStep();
    }
    // Works per entry: a carried trigger reports its body's velocity, and an object without a body
    // reports zero.
    static glm::vec3 velocityOf(const Entry& e) { return e.body ? gl(e.body->getLinearVelocity()) : glm::vec3(0.0f); }
};

// ---------------------------------------------------------------- public

PhysicsWorld::PhysicsWorld(World& world) : impl_(std::make_unique<Impl>(world)) {
    // The hook captures this object's address, so it must not run after the PhysicsWorld is gone.
    world.physicsStep = [this](double dt) { step(dt); };
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(World& world) { return world.service<PhysicsWorld>(); }

glm::vec3 PhysicsWorld::gravity() const { return gl(impl_->dynamics.getGravity()); }
void PhysicsWorld::setGravity(glm::vec3 g) {
    impl_->dynamics.setGravity(bt(g));
    // Entries still waiting for a build need nothing here, as addRigidBody gives them the world's
    // current gravity.
    for (auto& e : impl_->entries)
        if (e->dynamic() && e->gravity) e->body->setGravity(bt(g));
}

void PhysicsWorld::step(double dt) {
    Impl& m = *impl_;
    if (m.stepping) {
        m.world.logger().warning("PhysicsWorld::step called from inside a physics step; ignored");
        return;
    }
    m.stepping = true;
    m.syncIn();
    // Zero substeps makes Bullet advance by exactly dt in one go, without accumulating or
    // interpolating time.
    m.dynamics.stepSimulation(static_cast<btScalar>(dt), 0, static_cast<btScalar>(dt));
    m.syncOut();
    m.collectContacts();
    // Comes last so callbacks see the new transforms. No loop over entries is running by now, so
    // they may add or remove colliders.
    m.contacts.deliver(m.world);
    m.stepping = false;
}

// Each enabling takes a new serial, so a re-enabled collider counts as the latest registered.
// Nothing is built until the next syncIn, so adding several colliders costs one build.
void PhysicsWorld::add(Collider& c) {
    c.serial_ = impl_->nextSerial++;
    Entry& e = impl_->entryFor(c.gameObject());
    e.colliders.push_back(&c);
    impl_->changedStructure(e);
}

void PhysicsWorld::remove(Collider& c) {
    Impl& m = *impl_;
    Entry* e = m.find(c.gameObject());
    if (!e) return;
    std::erase(e->colliders, &c);
    m.changedStructure(*e);
    // By now the collider has left its entry and e may have been freed, so only c is used.
    m.contacts.removeCollider(m.world, c);
}

void PhysicsWorld::add(Rigidbody& rb) {
    Entry& e = impl_->entryFor(rb.gameObject());
    if (e.rb && e.rb != &rb) {
        impl_->world.logger().warning("\"" + rb.gameObject().path() + "\" has a second Rigidbody; only the first moves it");
        return;
    }
    e.rb = &rb;
    impl_->changedStructure(e);
}

void PhysicsWorld::remove(Rigidbody& rb) {
    Entry* e = impl_->find(rb.gameObject());
    // A second Rigidbody that add turned away must not detach the first.
    if (!e || e->rb != &rb) return;
    impl_->teardown(*e);  // keeps the velocity in rb
    e->rb = nullptr;
    // Drops the entry if no colliders remain; otherwise they are rebuilt as statics.
    impl_->changedStructure(*e);
}

void PhysicsWorld::changed(const Collider& c) {
    if (Entry* e = impl_->find(c.gameObject())) impl_->teardown(*e);
}

namespace {
// Null while a rebuild is pending or if rb isn't the one driving the object; callers then fall
// back to the values held in rb or its transform.
const Entry* builtBody(const PhysicsWorld::Impl& m, const Rigidbody& rb) {
    const Entry* e = m.find(rb.gameObject());
    return e && e->rb == &rb && e->body ? e : nullptr;
}
}  // namespace

glm::vec3 PhysicsWorld::velocity(const Rigidbody& rb) const {
    const Entry* e = builtBody(*impl_, rb);
    return e && !rb.isKinematic ? gl(e->body->getLinearVelocity()) : rb.velocity_;
}

void PhysicsWorld::setVelocity(Rigidbody& rb, glm::vec3 v) {
    if (!finite(v)) return;
    rb.velocity_ = v;
    // The field is written as well, so a velocity set before the body exists reaches it through
    // build.
    if (const Entry* e = builtBody(*impl_, rb)) e->body->setLinearVelocity(bt(v));
}

glm::vec3 PhysicsWorld::angularVelocity(const Rigidbody& rb) const {
    const Entry* e = builtBody(*impl_, rb);
    return e ? gl(e->body->getAngularVelocity()) : rb.angularVelocity_;
}

void PhysicsWorld::addForce(Rigidbody& rb, glm::vec3 f, ForceMode mode) {
    if (rb.isKinematic || !finite(f)) return;  // kinematic bodies move only with their transform
    float mass = std::max(rb.mass, 1.0e-4f);
    const Entry* e = builtBody(*impl_, rb);
    switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
        // Acceleration ignores mass by multiplying it in: 3 on a mass of 2 becomes a force of 6.
        glm::vec3 force = mode == ForceMode::Force ? f : f * mass;
        if (e)
            e->body->applyCentralForce(bt(force));
        else
            rb.pendingForce_ += force;
        return;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
        // These modes change the velocity at once instead of over the next step. An impulse of 6
        // on a mass of 2 adds 3.
        glm::vec3 dv = mode == ForceMode::Impulse ? f / mass : f;
        setVelocity(rb, velocity(rb) + dv);
        return;
    }
    }
}

glm::vec3 PhysicsWorld::position(const Rigidbody& rb) const {
    const Entry* e = builtBody(*impl_, rb);
    return e ? gl(e->body->getWorldTransform().getOrigin()) : rb.transform().position();
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, const RaycastOptions& options) {
    Impl& m = *impl_;
    // Makes changes since the last step visible to the ray; the box update after it is needed
    // because Bullet culls rays by those boxes.
    m.syncIn();
    m.dynamics.updateAabbs();
    float length = std::min(options.maxDistance, kLongestRay);
    glm::vec3 dir = glm::length(ray.direction) > 0 ? glm::normalize(ray.direction) : glm::vec3(0, 0, 1);
    // A NaN or infinity in any term makes the sum non-finite, so one test covers all six. The
    // negated comparison also rejects a NaN distance.
    if (!(length > 0) || !std::isfinite(ray.origin.x + ray.origin.y + ray.origin.z + dir.x + dir.y + dir.z))
        return std::nullopt;
    btVector3 from = bt(ray.origin);
    btVector3 to = bt(ray.origin + dir * length);

    struct Filter : btCollisionWorld::ClosestRayResultCallback {
        Filter(const btVector3& a, const btVector3& b, const RaycastOptions& o) : ClosestRayResultCallback(a, b), opts(o) {}
        const RaycastOptions& opts;
        int child = -1;
        // Replaces Bullet's group and mask test, so the ray can meet statics and bodies alike, and
        // layers decide instead.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const Entry* e = entryOf(o);
            if (!e || e->go == opts.ignore || !opts.layers.contains(e->go->layer())) return false;
            if (!opts.hitTriggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
            return true;
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            // For a compound, Bullet passes the child index in m_triangleIndex. The shape info is
            // valid only during this call, so the index is copied here.
            if (r.m_hitFraction <= m_closestHitFraction)
                child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
        }
    } cb(from, to, options);
    m.dynamics.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    const Entry* e = entryOf(cb.m_collisionObject);
    RaycastHit hit;
    hit.collider = e->colliderOf(cb.m_collisionObject, cb.child);
    hit.gameObject = e->go;
    hit.point = gl(cb.m_hitPointWorld);
    hit.normal = gl(cb.m_hitNormalWorld.normalized());
    // The fraction runs from 0 to 1 along the ray and dir is unit length: 0.2 of a 50-unit ray is
    // 10.
    hit.distance = cb.m_closestHitFraction * length;
    if (!hit.collider) return std::nullopt;
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Camera& camera, glm::vec2 screenPoint, const RaycastOptions& options) {
    return raycast(camera.screenPointToRay(screenPoint), options);
}

}  // namespace engine
