/*
 * Builds flat-shaded, vertex-coloured meshes from simple solids and gathers them into model parts.
 * Each shape method computes rotated corners around its centre and hands them to Face, which
 * appends vertices, a shared normal and triangles to the one mesh held by the builder. Shapes
 * accumulate until Take moves the mesh out, usually to be passed to ModelBuilder::Part. Corner
 * order matters throughout, because it decides both the normal and which side is the front.
 */
#include "MeshBuilder.h"

#include <cmath>

#include "Canvas.h"

namespace content {

Quaternion Euler(float x, float y, float z) { return engine::Quat::Euler(x, y, z); }

// Needs at least three points, flat and convex, since the normal comes from the first three and
// the triangles fan out from the first. Four points give triangles 0-1-2 and 0-2-3.
void MeshBuilder::Face(const Vector3* v, int n, Color color) {
    const uint32_t base = uint32_t(_m.positions.size());
    Vector3 nrm = glm::cross(v[1] - v[0], v[2] - v[0]);
    const float len = glm::length(nrm);
    // Coinciding or collinear first corners have no normal, so up is used instead of dividing by
    // zero.
    nrm = len > 1e-8f ? nrm / len : Vector3(0, 1, 0);
    for (int i = 0; i < n; ++i) {
        _m.positions.push_back(v[i]);
        _m.normals.push_back(nrm);
        _m.uvs.push_back(Vector2(0));
        _m.colors.push_back(color);
    }
    for (int i = 1; i + 1 < n; ++i) {
        _m.indices.push_back(base);
        _m.indices.push_back(base + uint32_t(i));
        _m.indices.push_back(base + uint32_t(i + 1));
    }
}

MeshBuilder& MeshBuilder::Box(Vector3 c, Vector3 s, Color color, Quaternion r) { return Tapered(c, s, 0, 0, color, r); }

MeshBuilder& MeshBuilder::Tapered(Vector3 c, Vector3 s, float tx, float tz, Color color, Quaternion r) {
    const Vector3 h = s * 0.5f;
    auto P = [&](float x, float y, float z) {
        // Only the top corners move. With a width of 4 and tx = 0.5 the top is 2 wide; tx = 1
        // closes it to a ridge.
        if (y > 0) { x *= (1 - tx); z *= (1 - tz); }
        return c + r * Vector3(x * h.x, y * h.y, z * h.z);
    };
    // Each face wound so (b-a)x(c-a) points outward (front faces, as MeshData expects).
    const Vector3 faces[6][4] = {
        {P(-1, -1, -1), P(-1, 1, -1), P(1, 1, -1), P(1, -1, -1)},  // -Z
        {P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), P(-1, -1, 1)},      // +Z
        {P(-1, -1, 1), P(-1, 1, 1), P(-1, 1, -1), P(-1, -1, -1)},  // -X
        {P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1)},      // +X
        {P(-1, 1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, 1, -1)},      // +Y
        {P(-1, -1, 1), P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1)},  // -Y
    };
    for (const auto& f : faces) Face(f, 4, color);
    return *this;
}

// Five faces are enough: the slope runs from the bottom edge at -Z to the top edge at +Z, so there
// is no wall at -Z.
MeshBuilder& MeshBuilder::Ramp(Vector3 c, Vector3 s, Color color, Quaternion r) {
    const Vector3 h = s * 0.5f;
    auto P = [&](float x, float y, float z) { return c + r * Vector3(x * h.x, y * h.y, z * h.z); };
    const Vector3 bottom[4] = {P(-1, -1, 1), P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1)};
    const Vector3 back[4] = {P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1), P(-1, -1, 1)};
    const Vector3 slope[4] = {P(-1, -1, -1), P(-1, 1, 1), P(1, 1, 1), P(1, -1, -1)};
    const Vector3 left[3] = {P(-1, -1, 1), P(-1, 1, 1), P(-1, -1, -1)};
    const Vector3 right[3] = {P(1, -1, -1), P(1, 1, 1), P(1, -1, 1)};
    Face(bottom, 4, color);
    Face(back, 4, color);
    Face(slope, 4, color);
    Face(left, 3, color);
    Face(right, 3, color);
    return *this;
}

// Needs sides of at least 3, because the caps go to Face as polygons with that many corners.
MeshBuilder& MeshBuilder::Cylinder(Vector3 c, float radius, float height, int sides, Color color, Quaternion r) {
    const float h = height * 0.5f;
    std::vector<Vector3> top, bot;
    for (int i = 0; i < sides; ++i) {
        const float a = 2 * engine::Mathf::PI * float(i) / float(sides);
        top.push_back(c + r * Vector3(std::cos(a) * radius, h, std::sin(a) * radius));
        bot.push_back(c + r * Vector3(std::cos(a) * radius, -h, std::sin(a) * radius));
    }
    for (int i = 0; i < sides; ++i) {
        // Wraps the last side back to the first corner, closing the tube.
        const int j = (i + 1) % sides;
        const Vector3 q[4] = {bot[i], top[i], top[j], bot[j]};
        Face(q, 4, color);
    }
    // The ring as generated faces down, which suits the bottom cap. The top needs the reverse
    // order to face up.
    std::vector<Vector3> t(top.rbegin(), top.rend());
    Face(t.data(), sides, Shade(color, 0.9f));
    Face(bot.data(), sides, Shade(color, 0.9f));
    return *this;
}

MeshBuilder& MeshBuilder::Quad(Vector3 c, float w, float h, Color color, Quaternion r) {
    const uint32_t base = uint32_t(_m.positions.size());
    const Vector3 v[4] = {c + r * Vector3(-w / 2, -h / 2, 0), c + r * Vector3(-w / 2, h / 2, 0),
                          c + r * Vector3(w / 2, h / 2, 0), c + r * Vector3(w / 2, -h / 2, 0)};
    const Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    Face(v, 4, color);
    // Face has just written zero uvs for these four vertices. They start at base, which is why it
    // was read before the call. V runs downward, with 0 at the top edge.
    for (int i = 0; i < 4; ++i) _m.uvs[base + i] = uv[i];
    return *this;
}

MeshData MeshBuilder::Take() {
    MeshData out = std::move(_m);
    // A moved-from mesh has unspecified contents, so it is reset to let the builder start another
    // one.
    _m = MeshData();
    return out;
}

// Takes a finished mesh. The returned index is what later parts pass as their parent.
int ModelBuilder::Part(const std::string& name, int parent, Vector3 pivot, MeshData mesh) {
    _model.parts.push_back(engine::ModelPart{name, parent, pivot, std::move(mesh)});
    return int(_model.parts.size()) - 1;
}

}  // namespace content
