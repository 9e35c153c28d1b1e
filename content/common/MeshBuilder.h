#pragma once
// Blocky low-poly modelling: boxes, wedges, prisms and cylinders with flat
// normals and one colour each, gathered into named parts of a model.
#include <string>

#include "engine/core/Math.h"
#include "engine/resources/Resources.h"

namespace content {

using engine::Color;
using engine::MeshData;
using engine::ModelData;
using engine::Quaternion;
using engine::Vector3;

/// Appends shapes to one mesh. Every face gets its own vertices (flat shading).
class MeshBuilder {
public:
    /// Box centred at `c` with full size `s`, rotated by `r`.
    MeshBuilder& Box(Vector3 c, Vector3 s, Color color, Quaternion r = Quaternion(1, 0, 0, 0));
    /// Box whose top face is shrunk by `taper` (0..1) toward its centre: wedges, roofs, trunks.
    MeshBuilder& Tapered(Vector3 c, Vector3 s, float taperX, float taperZ, Color color, Quaternion r = Quaternion(1, 0, 0, 0));
    /// Cylinder along local Y with `sides` faces.
    MeshBuilder& Cylinder(Vector3 c, float radius, float height, int sides, Color color, Quaternion r = Quaternion(1, 0, 0, 0));
    /// Ramp: a right-angle wedge rising along +Z.
    MeshBuilder& Ramp(Vector3 c, Vector3 s, Color color, Quaternion r = Quaternion(1, 0, 0, 0));
    /// A flat quad facing -Z (toward a viewer in front), for face slots and decals; uvs 0..1.
    MeshBuilder& Quad(Vector3 c, float w, float h, Color color, Quaternion r = Quaternion(1, 0, 0, 0));
    MeshData Take();
    const MeshData& Mesh() const { return _m; }

private:
    void Face(const Vector3* v, int n, Color color);
    MeshData _m;
};

/// Builds a model part by part.
class ModelBuilder {
public:
    /// Starts a part; returns its index. Later shapes go into it.
    int Part(const std::string& name, int parent, Vector3 pivot, MeshData mesh);
    ModelData Take() { return std::move(_model); }
    ModelData& Model() { return _model; }
private:
    ModelData _model;
};

/// Quaternion from Euler degrees in the game's order.
Quaternion Euler(float x, float y, float z);

}  // namespace content
