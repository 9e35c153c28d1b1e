/*
 * Turns a collider and its world scale into a Bullet shape, and answers two smaller questions
 * about colliders: roughly how much space one fills and whether a query may see it. BuildShape
 * hands back the shape plus a scaled offset, which the body rebuild in WorldImpl.cpp rotates into
 * place as a compound child. ShapeVolume follows the same scale rules, because its results weigh
 * those children when a centre of mass is computed. A size too small to simulate is logged and
 * reported as false, and the caller carries on without that collider.
 */
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "engine/core/Log.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine::physics_detail {

bool FiniteAll(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

namespace {
// Compared with half sides for boxes, radii for round shapes and scale factors for meshes, so a
// box side must be longer than 2e-4.
constexpr float kMinExtent = 1e-4f;

// Returns false so that a failing case in BuildShape can log and leave in one statement.
bool Degenerate(const Collider& c, const char* what) {
    Log::Errorf("Physics: {0} on '{1}' has a degenerate size and is left out", what, c.Name());
    return false;
}

// Bullet's capsule length runs between the centres of the two caps, so the caps come on top of it.
// Axis 1 takes the default branch.
btCollisionShape* Capsule(int axis, float radius, float cylinder) {
    switch (axis) {
        case 0: return new btCapsuleShapeX(radius, cylinder);
        case 2: return new btCapsuleShapeZ(radius, cylinder);
        default: return new btCapsuleShape(radius, cylinder);
    }
}
}  // namespace

// On success out.shape owns a new shape; on false out is left untouched. The offset is scaled but
// not rotated, and stays zero for meshes and controllers.
bool BuildShape(const Collider& c, const Vector3& scaleIn, bool forceConvex, ChildShape& out, Vector3& offset) {
    const Vector3 scale = glm::abs(scaleIn);
    offset = Vec3::Zero;
    switch (c.GetShapeType()) {
        case Collider::ShapeType::Box: {
            auto& box = static_cast<const BoxCollider&>(c);
            const Vector3 half = box.Size() * scale * 0.5f;
            // Written as a negated "greater than" so that NaN sizes fail too; a plain "less than"
            // test would let them through.
            if (!(half.x > kMinExtent && half.y > kMinExtent && half.z > kMinExtent)) return Degenerate(c, "box");
            auto* shape = new btBoxShape(ToBt(half));
            // Keep the margin inside small boxes so their outer size stays exact.
            shape->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
            out.shape.reset(shape);
            offset = box.Center() * scale;
            return true;
        }
        case Collider::ShapeType::Sphere: {
            auto& sphere = static_cast<const SphereCollider&>(c);
            // A sphere cannot be stretched, so the largest axis wins: radius 0.5 under scale (1,
            // 2, 3) becomes 1.5.
            const float r = sphere.Radius() * std::max(scale.x, std::max(scale.y, scale.z));
            if (!(r > kMinExtent)) return Degenerate(c, "sphere");
            out.shape.reset(new btSphereShape(r));
            offset = sphere.Center() * scale;
            return true;
        }
        case Collider::ShapeType::Capsule: {
            auto& cap = static_cast<const CapsuleCollider&>(c);
            const int axis = cap.Direction();
            const float axisScale = scale[axis];
            // The two axes across the capsule: for axis 1 these are 2 and 0.
            const float sideScale = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            const float r = cap.Radius() * sideScale;
            const float h = cap.Height() * axisScale;
            if (!(r > kMinExtent) || !(axisScale > kMinExtent)) return Degenerate(c, "capsule");
            // Height includes both caps: height 2 with radius 0.5 leaves a cylinder of 1, while
            // height 0.8 would go negative and is held at 0, a plain ball.
            out.shape.reset(Capsule(axis, r, std::max(0.0f, h - 2.0f * r)));
            offset = cap.Center() * scale;
            return true;
        }
        case Collider::ShapeType::Mesh: {
            auto& meshCollider = static_cast<const MeshCollider&>(c);
            const MeshData* mesh = meshCollider.Mesh();
            if (!mesh || mesh->TriangleCount() == 0) return Degenerate(c, "mesh");
            if (!(scale.x > kMinExtent && scale.y > kMinExtent && scale.z > kMinExtent)) return Degenerate(c, "mesh");
            const Vector3 s = scaleIn;  // mirrored meshes keep their mirror
            // Rigid bodies force the convex path, since Bullet's BVH triangle mesh is meant for
            // objects that do not move dynamically.
            if (meshCollider.Convex() || forceConvex) {
                auto* hull = new btConvexHullShape();
                // Passing false puts off the bounds update, which then runs once after the loop
                // instead of per point.
                for (const Vector3& p : mesh->positions) hull->addPoint(ToBt(p * s), false);
                hull->recalcLocalAabb();
                hull->optimizeConvexHull();
                hull->setMargin(0.01f);
                btVector3 mn, mx;
                hull->getAabb(btTransform::getIdentity(), mn, mx);
                const btVector3 ext = mx - mn;
                if (ext.x() < kMinExtent || ext.y() < kMinExtent || ext.z() < kMinExtent) {
                    delete hull;
                    return Degenerate(c, "convex mesh");
                }
                out.shape.reset(hull);
            } else {
                auto tri = std::make_unique<btTriangleMesh>(true, false);
                // Testing i + 2 ignores a trailing incomplete triangle and cannot underflow on an
                // empty index list.
                for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
                    tri->addTriangle(ToBt(mesh->positions[mesh->indices[i]] * s),
                                     ToBt(mesh->positions[mesh->indices[i + 1]] * s),
                                     ToBt(mesh->positions[mesh->indices[i + 2]] * s), false);
                }
                out.shape.reset(new btBvhTriangleMeshShape(tri.get(), true, true));
                // The BVH shape keeps a plain pointer to the triangle data, so ownership moves to
                // out and the data must outlive the shape.
                out.mesh = std::move(tri);
            }
            return true;
        }
        case Collider::ShapeType::Controller: {
            auto& cc = static_cast<const CharacterController&>(c);
            const float r = cc.ScaledRadius();
            const float h = cc.ScaledHeight();
            if (!(r > kMinExtent)) return Degenerate(c, "character controller");
            // The radius and height are already scaled, so scaleIn plays no part here, and the
            // capsule stands along Y.
            out.shape.reset(new btCapsuleShape(r, std::max(0.0f, h - 2.0f * r)));
            return true;
        }
    }
    return false;
}

float ShapeVolume(const Collider& c, const Vector3& scaleIn) {
    const Vector3 scale = glm::abs(scaleIn);
    switch (c.GetShapeType()) {
        case Collider::ShapeType::Box: {
            const Vector3 s = static_cast<const BoxCollider&>(c).Size() * scale;
            return s.x * s.y * s.z;
        }
        case Collider::ShapeType::Sphere: {
            const float r = static_cast<const SphereCollider&>(c).Radius() * std::max(scale.x, std::max(scale.y, scale.z));
            // 4/3 of pi times the radius cubed: radius 0.5 gives about 0.52.
            return 4.18879f * r * r * r;
        }
        case Collider::ShapeType::Capsule: {
            auto& cap = static_cast<const CapsuleCollider&>(c);
            const float r = cap.Radius() * std::max(scale[(cap.Direction() + 1) % 3], scale[(cap.Direction() + 2) % 3]);
            const float h = std::max(0.0f, cap.Height() * scale[cap.Direction()] - 2 * r);
            return 4.18879f * r * r * r + Mathf::PI * r * r * h;
        }
        case Collider::ShapeType::Mesh: {
            const MeshData* mesh = static_cast<const MeshCollider&>(c).Mesh();
            if (!mesh) return 0;
            Vector3 mn, mx;
            mesh->Bounds(mn, mx);
            const Vector3 s = (mx - mn) * scale;
            // A mesh counts as its bounding box; the floor keeps a flat one from weighing nothing.
            return std::max(1e-6f, s.x * s.y * s.z);
        }
        case Collider::ShapeType::Controller: return 1.0f;
    }
    return 1.0f;
}

bool PassesQuery(const Collider& c, int mask, QueryTriggerInteraction qti) {
    // Bit n of the mask admits layer n: mask 5 admits layers 0 and 2. The unsigned cast keeps the
    // shift from dragging in the sign bit of a mask such as -1.
    if (!((uint32_t(mask) >> uint32_t(c.GetGameObject()->Layer())) & 1u)) return false;
    if (c.IsTrigger()) {
        if (qti != QueryTriggerInteraction::Collide) return false;
    }
    return true;
}

}  // namespace engine::physics_detail
