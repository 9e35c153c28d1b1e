/*
 * Holds mesh data on the CPU, uploads it to OpenGL on demand, and builds basic shapes. Create
 * validates the data and makes no GL calls; NativeVertexArray makes the GL objects at first use
 * and again when the graphics generation changes, from the data it kept. The shape functions
 * return plain MeshData, assembled from shared helpers for faces, rings and caps that append
 * vertices and indices. Triangles are wound so that their cross product points outward.
 */
#include "engine/render/Mesh.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/detail/GlCommon.h"

namespace engine {

Mesh::~Mesh() {
    // GL names from an earlier generation are left alone: in the current context the same numbers
    // may belong to other objects.
    if (!Platform::HasGraphics() || _generation != Platform::GraphicsGeneration()) return;
    if (_vao) {
        GLuint v = _vao;
        glDeleteVertexArrays(1, &v);
    }
    GLuint b[2] = {_vbo, _ibo};
    // GL ignores the name 0, so one missing buffer does no harm.
    if (_vbo || _ibo) glDeleteBuffers(2, b);
}

std::shared_ptr<Mesh> Mesh::Create(MeshData data) {
    if (!data.IsValid() || data.positions.empty() || data.indices.empty())
        return Log::Fail(nullptr, "Mesh: invalid or empty mesh data, no mesh made");
    std::shared_ptr<Mesh> m(new Mesh());
    data.ComputeNormals();
    data.Bounds(m->_min, m->_max);
    m->_submeshes = data.submeshes;
    // Data without submeshes gets one that covers every index. This must come before the move
    // below, which takes the index list.
    if (m->_submeshes.empty()) m->_submeshes.push_back({0, uint32_t(data.indices.size())});
    m->_data = std::move(data);
    return m;
}

// Returns 0 without graphics. Otherwise it needs a current GL context on the calling thread, as it
// may create and fill buffers.
uint32_t Mesh::NativeVertexArray() {
    if (!Platform::HasGraphics()) return 0;
    if (_vao && _generation == Platform::GraphicsGeneration()) return _vao;
    const size_t n = _data.positions.size();
    std::vector<gl::MeshVertex> verts(n);
    for (size_t i = 0; i < n; ++i) {
        gl::MeshVertex& v = verts[i];
        v.position = _data.positions[i];
        // Missing attributes get neutral values: an up normal, uv 0 and white, which leaves the
        // material colour unchanged when multiplied.
        v.normal = _data.normals.empty() ? Vector3(0, 1, 0) : _data.normals[i];
        v.uv = _data.uvs.empty() ? Vector2(0) : _data.uvs[i];
        const Color c = _data.colors.empty() ? Color::White() : _data.colors[i];
        v.color = gl::PackColor(c);
    }
    GLuint vao = 0, bufs[2] = {0, 0};
    glGenVertexArrays(1, &vao);
    glGenBuffers(2, bufs);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, bufs[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(gl::MeshVertex)), verts.data(), GL_STATIC_DRAW);
    gl::MeshVertex::Bind();
    // The index buffer binding is stored in the vertex array, so it must happen while that is
    // bound, and the array is unbound before anything else can replace it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, bufs[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(_data.indices.size() * sizeof(uint32_t)), _data.indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    _vao = vao;
    _vbo = bufs[0];
    _ibo = bufs[1];
    // Records which context the names belong to; the check above and the destructor compare
    // against it.
    _generation = Platform::GraphicsGeneration();
    return _vao;
}

// ---- Shapes ---------------------------------------------------------------------------------
// Front faces: (b - a) x (c - a) points out of the shape (see MeshData).
namespace Primitives {
namespace {

/// One flat quad facing `n`, with `up` as the picture's up; uvs unmirrored seen from outside.
void AddFace(MeshData& m, const Vector3& center, const Vector3& n, const Vector3& up, float halfW, float halfH,
             Vector2 uvScale = Vector2(1)) {
    // `n` and `up` must be unit length and perpendicular, or the face is skewed or resized. For a
    // face towards -Z with +Y up this gives +X, which is right for a viewer looking along +Z.
    const Vector3 right = glm::cross(n, up);
    const uint32_t base = uint32_t(m.positions.size());
    const Vector3 corners[4] = {center - right * halfW - up * halfH, center + right * halfW - up * halfH,
                                center + right * halfW + up * halfH, center - right * halfW + up * halfH};
    const Vector2 uvs[4] = {{0, 0}, {uvScale.x, 0}, {uvScale.x, uvScale.y}, {0, uvScale.y}};
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(corners[i]);
        m.normals.push_back(n);
        m.uvs.push_back(uvs[i]);
    }
    // Adding `base` lets several faces share one mesh. The order 0, 2, 1 makes the cross product
    // point along `n`.
    for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) m.indices.push_back(base + i);
}

/// Rings of vertices around Y joined into a tube; ring k has `segments + 1` vertices.
void JoinRings(MeshData& m, uint32_t firstRing, int rings, int segments) {
    const uint32_t stride = uint32_t(segments + 1);
    for (int j = 0; j + 1 < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = firstRing + uint32_t(j) * stride + uint32_t(i), b = a + 1, d = a + stride, c = d + 1;
            for (uint32_t k : {a, d, b, b, d, c}) m.indices.push_back(k);
        }
}

void AddRing(MeshData& m, float y, float ringRadius, Vector3 normalScale, float normalY, float v, int segments) {
    // The last vertex repeats the first one's position, because the seam needs both u = 1 and u =
    // 0.
    for (int i = 0; i <= segments; ++i) {
        const float t = float(i) / float(segments), a = t * 2.0f * Mathf::PI;
        const float c = std::cos(a), s = std::sin(a);
        m.positions.push_back({c * ringRadius, y, s * ringRadius});
        // Only x and z of `normalScale` are used. A normalY of 0 gives a horizontal normal, as on
        // a cylinder's side.
        m.normals.push_back(Vec3::Normalized(Vector3(c * normalScale.x, normalY, s * normalScale.z)));
        m.uvs.push_back({1.0f - t, v});
    }
}

// Builds a fan around a centre vertex. The rim gets its own vertices, since the side's normals
// would round off the edge.
void AddCap(MeshData& m, float y, float radius, bool top, int segments) {
    const uint32_t center = uint32_t(m.positions.size());
    const Vector3 n(0, top ? 1.0f : -1.0f, 0);
    m.positions.push_back({0, y, 0});
    m.normals.push_back(n);
    m.uvs.push_back({0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        const float a = float(i) / float(segments) * 2.0f * Mathf::PI, c = std::cos(a), s = std::sin(a);
        m.positions.push_back({c * radius, y, s * radius});
        m.normals.push_back(n);
        m.uvs.push_back({0.5f + 0.5f * c, 0.5f + 0.5f * s});
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t p = center + 1 + uint32_t(i), q = p + 1;
        // Seen from the other side the rim runs the opposite way, so the bottom swaps p and q to
        // face down.
        if (top) for (uint32_t k : {center, q, p}) m.indices.push_back(k);
        else for (uint32_t k : {center, p, q}) m.indices.push_back(k);
    }
}

}  // namespace

MeshData Box(const Vector3& size) {
    MeshData m;
    // Negative sizes count as positive, so the box never turns inside out. Each face has its own
    // four corners, 24 in all, to keep the normals flat.
    const Vector3 h = glm::abs(size) * 0.5f;
    AddFace(m, {0, 0, h.z}, Vec3::Forward, Vec3::Up, h.x, h.y);
    AddFace(m, {0, 0, -h.z}, Vec3::Back, Vec3::Up, h.x, h.y);
    AddFace(m, {h.x, 0, 0}, Vec3::Right, Vec3::Up, h.z, h.y);
    AddFace(m, {-h.x, 0, 0}, Vec3::Left, Vec3::Up, h.z, h.y);
    AddFace(m, {0, h.y, 0}, Vec3::Up, Vec3::Forward, h.x, h.z);
    AddFace(m, {0, -h.y, 0}, Vec3::Down, Vec3::Back, h.x, h.z);
    return m;
}

MeshData Plane(float width, float depth, int subdivisions, float uvTiling) {
    MeshData m;
    // Two subdivisions give 9 vertices and 8 triangles. At 256 there are 257 * 257 = 66049
    // vertices, more than 16-bit indices can address.
    const int n = std::clamp(subdivisions, 1, 256);
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            const float u = float(x) / float(n), v = float(z) / float(n);
            m.positions.push_back({(u - 0.5f) * width, 0, (v - 0.5f) * depth});
            m.normals.push_back(Vec3::Up);
            m.uvs.push_back({u * uvTiling, v * uvTiling});
        }
    const uint32_t stride = uint32_t(n + 1);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const uint32_t a = uint32_t(z) * stride + uint32_t(x), b = a + 1, d = a + stride, c = d + 1;
            for (uint32_t k : {a, d, b, b, d, c}) m.indices.push_back(k);
        }
    return m;
}

MeshData Quad(float width, float height) {
    MeshData m;
    // Faces -Z, towards a camera that looks along +Z.
    AddFace(m, Vector3(0), Vec3::Back, Vec3::Up, width * 0.5f, height * 0.5f);
    return m;
}

MeshData Cylinder(float radius, float height, int segments) {
    MeshData m;
    segments = std::clamp(segments, 3, 128);
    const float h = height * 0.5f;
    AddRing(m, -h, radius, Vector3(1), 0, 0, segments);
    AddRing(m, h, radius, Vector3(1), 0, 1, segments);
    // First ring 0 is right because the two side rings are the first vertices added, bottom before
    // top.
    JoinRings(m, 0, 2, segments);
    AddCap(m, h, radius, true, segments);
    AddCap(m, -h, radius, false, segments);
    return m;
}

MeshData Sphere(float radius, int segments, int rings) {
    MeshData m;
    segments = std::clamp(segments, 3, 128);
    rings = std::clamp(rings, 2, 128);
    for (int j = 0; j <= rings; ++j) {
        // The angle runs from -90 to 90 degrees, so the rings go from bottom to top. At least 2
        // steps are needed, since a single one would join pole to pole with no width between.
        const float v = float(j) / float(rings), phi = (v - 0.5f) * Mathf::PI;
        AddRing(m, std::sin(phi) * radius, std::cos(phi) * radius, Vector3(std::cos(phi)), std::sin(phi), v, segments);
    }
    JoinRings(m, 0, rings + 1, segments);
    return m;
}

MeshData Capsule(float radius, float height, int segments, int rings) {
    MeshData m;
    segments = std::clamp(segments, 3, 128);
    rings = std::clamp(rings, 1, 64);
    // Height includes both round ends: radius 0.5 and height 2 leave 0.5 on each side of the
    // middle. A height below twice the radius gives a sphere.
    const float halfStraight = std::max(0.0f, height * 0.5f - radius);
    const float total = 2.0f * (halfStraight + radius);
    int count = 0;
    for (int half = 0; half < 2; ++half)
        for (int j = 0; j <= rings; ++j) {
            // The lower half runs from -90 to 0 degrees and the upper from 0 to 90. Both have an
            // equator ring, and joining those two forms the straight part.
            const float phi = (half == 0 ? -0.5f + 0.5f * float(j) / float(rings) : 0.5f * float(j) / float(rings)) * Mathf::PI;
            const float y = std::sin(phi) * radius + (half == 0 ? -halfStraight : halfStraight);
            // v follows height rather than angle, so the picture is not stretched along the
            // straight part: with radius 0.5 and height 2 the equators lie at 0.25 and 0.75. A
            // zero total would divide by zero.
            AddRing(m, y, std::cos(phi) * radius, Vector3(std::cos(phi)), std::sin(phi),
                    total > 0 ? (y + total * 0.5f) / total : 0.0f, segments);
            ++count;
        }
    JoinRings(m, 0, count, segments);
    return m;
}

}  // namespace Primitives
}  // namespace engine
