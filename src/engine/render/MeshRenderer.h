#pragma once
/// Draws a mesh with one material per submesh at its object's placement.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshPtr mesh;
    /// Material of submesh i is materials[min(i, size - 1)]; empty draws nothing.
    /// Swap the list to reskin (weapon skins).
    std::vector<MaterialPtr> materials;

    void SetMaterial(MaterialPtr m) { materials.assign(1, std::move(m)); }
    const MaterialPtr& GetMaterial() const;

    /// World-space bounds of the mesh at the current placement (cached until it moves).
    void WorldBounds(Vector3& min, Vector3& max);

    void OnEnable() override;

private:
    uint64_t _boundsStamp = ~0ull;
    const Mesh* _boundsMesh = nullptr;
    Vector3 _min{0}, _max{0};
};

}  // namespace engine
