#pragma once
/// Colliders: the shapes that take part in physics. A collider on an object
/// with a Rigidbody (on itself or a parent) becomes part of that body's
/// compound shape; a collider without one is static. Triggers report overlaps
/// (OnTriggerEnter/Stay/Exit) instead of pushing. The object's world scale
/// applies to every shape. A collider is in the world while it is enabled and
/// its object active; taking it out delivers the matching exit messages.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MeshData.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

namespace physics_detail {
struct BodyRecord;
class WorldImpl;
}  // namespace physics_detail

class Collider : public Component {
public:
    enum class ShapeType : uint8_t { Box, Sphere, Capsule, Mesh, Controller };

    /// A trigger reports overlaps and never pushes.
    bool IsTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger);
    /// The Rigidbody this collider belongs to (on its object or a parent), or nullptr.
    Rigidbody* AttachedRigidbody() const;
    const PhysicMaterial& Material() const { return _material; }
    /// Friction and bounciness; values are clamped to 0..1 (friction 0..2).
    void SetMaterial(const PhysicMaterial& material);
    ShapeType GetShapeType() const { return _shapeType; }
    /// True while the collider takes part in the world (enabled, active, valid shape).
    bool InWorld() const { return _body != nullptr; }

protected:
    explicit Collider(ShapeType type) : _shapeType(type) {}
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    /// Rebuilds the Bullet shape after a size change (subclasses call it).
    void ShapeChanged();

private:
    friend class physics_detail::WorldImpl;
    ShapeType _shapeType;
    bool _isTrigger = false;
    PhysicMaterial _material;
    physics_detail::BodyRecord* _body = nullptr;  // owned by the world; cleared on removal
    Ref<Rigidbody> _attached;
};

/// An oriented box: `center` in local space, `size` full edge lengths (local, scaled by the object).
class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ShapeType::Box) {}
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& c);
    const Vector3& Size() const { return _size; }
    /// Refuses (logs) a size with a component that is zero, negative or not finite.
    void SetSize(const Vector3& s);

private:
    Vector3 _center{0};
    Vector3 _size{1};
};

/// A sphere; the radius is scaled by the largest axis of the object's scale.
class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ShapeType::Sphere) {}
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& c);
    float Radius() const { return _radius; }
    /// Refuses (logs) a radius that is not positive and finite.
    void SetRadius(float r);

private:
    Vector3 _center{0};
    float _radius = 0.5f;
};

/// A capsule along a local axis (`direction` 0 = X, 1 = Y, 2 = Z); `height`
/// includes both caps (a height below 2 × radius gives a sphere).
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() : Collider(ShapeType::Capsule) {}
    const Vector3& Center() const { return _center; }
    void SetCenter(const Vector3& c);
    float Radius() const { return _radius; }
    void SetRadius(float r);
    float Height() const { return _height; }
    void SetHeight(float h);
    int Direction() const { return _direction; }
    void SetDirection(int axis);

private:
    Vector3 _center{0};
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

/// Triangles of a MeshData, in the object's local space. Non-convex meshes are
/// for static geometry; on a rigid body the mesh always acts as its convex hull.
class MeshCollider final : public Collider {
public:
    MeshCollider() : Collider(ShapeType::Mesh) {}
    /// Copies the mesh. An invalid or empty mesh is refused (logs) and leaves the old one.
    void SetMesh(const MeshData& mesh);
    const MeshData* Mesh() const { return _mesh.get(); }
    bool Convex() const { return _convex; }
    /// May be switched at any time; the shape is rebuilt.
    void SetConvex(bool convex);

private:
    std::shared_ptr<const MeshData> _mesh;
    bool _convex = false;
};

}  // namespace engine
