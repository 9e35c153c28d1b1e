/*
 * Draws a picture of a layout on the CPU, either straight from above or in perspective from a
 * raised corner. RenderMapPicture sets up the camera, cuts each visible box into triangles and
 * gives each triangle one flat colour from Shade. DrawTriangle clips at the near plane where
 * needed, and RasterTriangle fills the shared Canvas with a depth test. Background, outlines and
 * downsampling come afterwards in that order, because they read the finished depth and colour.
 */
#include "game/maps/MapPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/maps/MapGeometry.h"

namespace game {

using engine::Color;
using engine::Vector3;

namespace {

struct Camera {
    // The three axes are unit length and at right angles, so dot products with them give camera
    // space, with z growing away from the eye.
    Vector3 eye, right, up, forward;
    bool ortho = false;
    float focal = 1.0f;      // pixels per unit at distance 1 (perspective)
    float orthoScale = 1.0f; // pixels per metre (orthographic)
    float near = 0.5f;
};

struct Vert {
    Vector3 view;   // camera space
    Vector3 world;
};

// Depth holds reciprocals, so a larger value is nearer and minus infinity marks a pixel nothing
// has covered. Both arrays are row by row, w * h long.
struct Canvas {
    int w, h;
    std::vector<float> depth;
    std::vector<Color> color;
};

float Hash(int x, int y, int z) {
    // Unsigned arithmetic wraps by definition, so large or negative coordinates are fine. The same
    // cell gives the same value on every run, from 0 to 1.
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                 static_cast<uint32_t>(z) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xffff) / 65535.0f;
}

Color Shade(const MapLayout& layout, const MapMaterial& m, const Vector3& n, const Vector3& p, const Vector3& boxCentre,
            const Camera& cam) {
    const MapLighting& li = layout.lighting;
    // Each box gets its own shade of the material, like the texture offsets in game.
    const float noise = Hash(int(std::floor(boxCentre.x * 3)), int(std::floor(boxCentre.y * 3)),
                             int(std::floor(boxCentre.z * 3)));
    // The factor runs from 0.92 to 1.04.
    Color base = m.tint * (0.92f + 0.12f * noise);
    base.a = 1.0f;
    if (m.emissive) return base;
    const Vector3 toSun = -glm::normalize(li.sunDirection);
    const float diffuse = std::max(0.0f, glm::dot(n, toSun)) * li.sunIntensity;
    // A little sky light from above keeps walls facing away from the sun readable.
    const float sky = 0.5f + 0.5f * n.y;
    // The ambient factor is 1.2 for a face pointing up, 0.95 for a wall and 0.7 for one pointing
    // down.
    Color lit = base * (li.ambient * (0.7f + 0.5f * sky) + li.sunColor * diffuse);
    if (!cam.ortho) {
        // With the default fog of 60 to 220 m, blending starts at 120 m and reaches its full 0.6
        // at 660 m.
        const float d = glm::length(p - cam.eye);
        // Fog thinned out: the picture shows the whole map from far above.
        const float f = engine::Mathf::InverseLerp(li.fogStart * 2.0f, li.fogEnd * 3.0f, d) * 0.6f;
        lit = lit * (1.0f - f) + li.fogColor * f;
    }
    lit.a = 1.0f;
    return lit;
}

bool Project(const Camera& cam, const Canvas& cv, const Vector3& v, float& sx, float& sy) {
    if (cam.ortho) {
        sx = cv.w * 0.5f + v.x * cam.orthoScale;
        sy = cv.h * 0.5f - v.y * cam.orthoScale;
        return true;
    }
    // Points made by clipping lie on the near plane and may round to just below it; the small
    // tolerance keeps them.
    if (v.z < cam.near * 0.999f) return false;
    sx = cv.w * 0.5f + v.x / v.z * cam.focal;
    // Image rows count downwards while camera y points up, hence the minus.
    sy = cv.h * 0.5f - v.y / v.z * cam.focal;
    return true;
}

void RasterTriangle(const Camera& cam, Canvas& cv, const Vert (&t)[3], const Color& c) {
    float sx[3], sy[3], iz[3];
    for (int i = 0; i < 3; ++i) {
        if (!Project(cam, cv, t[i].view, sx[i], sy[i])) return;
        // In perspective 1/z varies linearly across the screen, so plain weights interpolate it
        // correctly. The orthographic offset of 1000 keeps the divisor well away from zero and
        // nearer points still larger.
        iz[i] = cam.ortho ? 1.0f / (t[i].view.z + 1000.0f) : 1.0f / t[i].view.z;
    }
    // Twice the signed area. Dividing the weights by it cancels the sign, so triangles of either
    // winding are drawn; those seen edge-on are dropped before the division.
    const float area = (sx[1] - sx[0]) * (sy[2] - sy[0]) - (sx[2] - sx[0]) * (sy[1] - sy[0]);
    if (std::fabs(area) < 1e-6f) return;
    const int x0 = std::max(0, int(std::floor(std::min({sx[0], sx[1], sx[2]}))));
    const int x1 = std::min(cv.w - 1, int(std::ceil(std::max({sx[0], sx[1], sx[2]}))));
    const int y0 = std::max(0, int(std::floor(std::min({sy[0], sy[1], sy[2]}))));
    const int y1 = std::min(cv.h - 1, int(std::ceil(std::max({sy[0], sy[1], sy[2]}))));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            const float w0 = ((sx[1] - px) * (sy[2] - py) - (sx[2] - px) * (sy[1] - py)) / area;
            const float w1 = ((sx[2] - px) * (sy[0] - py) - (sx[0] - px) * (sy[2] - py)) / area;
            const float w2 = 1.0f - w0 - w1;
            // A hair of overlap so pixels on a shared edge are never left uncovered.
            if (w0 < -1e-4f || w1 < -1e-4f || w2 < -1e-4f) continue;
            const float z = w0 * iz[0] + w1 * iz[1] + w2 * iz[2];
            const size_t idx = size_t(y) * cv.w + x;
            // On equal depth the triangle drawn first keeps the pixel.
            if (z <= cv.depth[idx]) continue;
            cv.depth[idx] = z;
            cv.color[idx] = c;
        }
}

// Clips a triangle against the near plane and draws the pieces.
void DrawTriangle(const Camera& cam, Canvas& cv, const Vert (&t)[3], const Color& c) {
    // No division by z happens in this projection, so there is nothing to clip.
    if (cam.ortho) {
        RasterTriangle(cam, cv, t, c);
        return;
    }
    // Cutting a triangle with one plane leaves at most four corners: one corner behind gives four,
    // two behind give three, three behind give none.
    Vert in[4];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        const Vert& a = t[i];
        const Vert& b = t[(i + 1) % 3];
        const bool ain = a.view.z >= cam.near, bin = b.view.z >= cam.near;
        if (ain) in[n++] = a;
        if (ain != bin && n < 4) {
            // The ends lie on different sides, so the divisor is not zero. From z = 2 to z = -1
            // with near 0.5, k is 0.5 and the new point has z = 0.5.
            const float k = (cam.near - a.view.z) / (b.view.z - a.view.z);
            in[n++] = {a.view + (b.view - a.view) * k, a.world + (b.world - a.world) * k};
        }
    }
    // Splits the outline into a fan round its first corner; with fewer than three corners nothing
    // is drawn.
    for (int i = 1; i + 1 < n; ++i) {
        const Vert tri[3] = {in[0], in[i], in[i + 1]};
        RasterTriangle(cam, cv, tri, c);
    }
}

}  // namespace

engine::ImageData RenderMapPicture(const MapLayout& layout, MapPictureKind kind, int width, int height) {
    engine::ImageData out;
    // A size outside 16 to 4096 gives an image without pixels. The upper limit also bounds the
    // buffers, which hold four samples per output pixel.
    if (width < 16 || height < 16 || width > 4096 || height > 4096) return out;
    const int ss = 2;  // supersampling for smooth edges
    Canvas cv{width * ss, height * ss, {}, {}};
    cv.depth.assign(size_t(cv.w) * cv.h, -std::numeric_limits<float>::infinity());
    cv.color.assign(size_t(cv.w) * cv.h, Color::Clear());

    // Bounds of what is drawn: skip the far-reaching ground margin by using the walls' extent.
    Vector3 lo, hi;
    layout.Bounds(lo, hi);
    const Vector3 centre = (lo + hi) * 0.5f;
    const float spanX = hi.x - lo.x, spanZ = hi.z - lo.z, span = std::max(spanX, spanZ);

    Camera cam;
    if (kind == MapPictureKind::Thumbnail) {
        cam.ortho = true;
        cam.eye = {centre.x, hi.y + 10.0f, centre.z};
        cam.right = {1, 0, 0};
        cam.up = {0, 0, 1};
        cam.forward = {0, -1, 0};
        // The smaller scale makes both sides fit, and 0.98 leaves about one per cent free at each
        // edge.
        cam.orthoScale = std::min(cv.w / spanX, cv.h / spanZ) * 0.98f;
    } else {
        const Vector3 target{centre.x, lo.y + 2.0f, centre.z};
        // The eye distance grows with the map: a span of 100 m puts it 28.8 m towards -X, 57.6 m
        // up and 54 m towards -Z from the target.
        cam.eye = target + Vector3{-0.4f, 0.8f, -0.75f} * span * 0.72f;
        cam.forward = glm::normalize(target - cam.eye);
        cam.right = glm::normalize(glm::cross(Vector3{0, 1, 0}, cam.forward));
        cam.up = glm::cross(cam.forward, cam.right);
        cam.focal = cv.h * 1.2f;
        cam.near = 0.5f;
    }
    auto toView = [&](const Vector3& p) {
        const Vector3 d = p - cam.eye;
        return Vector3{glm::dot(d, cam.right), glm::dot(d, cam.up), glm::dot(d, cam.forward)};
    };

    engine::MeshData mesh;
    for (const MapBox& b : layout.boxes) {
        // Roofs would hide the rooms below them. The index check guards the material lookup
        // further down.
        if (!b.visible || b.roof || b.material >= layout.materials.size()) continue;
        mesh.positions.clear();
        mesh.normals.clear();
        mesh.uvs.clear();
        mesh.colors.clear();
        mesh.indices.clear();
        // White and a UV scale of 1 will do, since the colour comes from the material in Shade and
        // no texture is sampled. Without a cell size the faces stay uncut.
        AppendBox(mesh, b, 1.0f, Color::White());
        const MapMaterial& m = layout.materials[b.material];
        for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            const Vector3 n = mesh.normals[mesh.indices[i]];
            Vert t[3];
            for (int k = 0; k < 3; ++k) {
                const Vector3& p = mesh.positions[mesh.indices[i + k]];
                t[k] = {toView(p), p};
            }
            // The middle of the triangle stands for the whole of it when fog distance is worked
            // out.
            const Vector3 mid = (t[0].world + t[1].world + t[2].world) / 3.0f;
            DrawTriangle(cam, cv, t, Shade(layout, m, n, mid, b.center, cam));
        }
    }

    // Sky behind everything, then dark outlines where depth jumps, then downsample.
    const MapLighting& li = layout.lighting;
    for (int y = 0; y < cv.h; ++y) {
        const float t = float(y) / float(cv.h - 1);
        const Color sky = li.skyTop * (1.0f - t) + li.skyHorizon * t;
        for (int x = 0; x < cv.w; ++x) {
            Color& c = cv.color[size_t(y) * cv.w + x];
            // Shade returns alpha 1, so alpha 0 marks exactly the pixels no box covered.
            if (c.a == 0.0f) c = kind == MapPictureKind::Thumbnail ? li.fogColor * 0.5f : sky;
        }
    }
    std::vector<Color> lined = cv.color;
    // The outermost pixels are left out so that all four neighbours exist.
    for (int y = 1; y + 1 < cv.h; ++y)
        for (int x = 1; x + 1 < cv.w; ++x) {
            const size_t i = size_t(y) * cv.w + x;
            const float d = cv.depth[i];
            if (!std::isfinite(d)) continue;
            float worst = 0.0f;
            for (size_t j : {i - 1, i + 1, i - cv.w, i + cv.w}) {
                const float e = cv.depth[j];
                // Taking reciprocals again gives distances in metres, and the orthographic offset
                // cancels out. A neighbour without geometry counts as a jump of 100, which
                // outlines shapes against the background.
                const float diff = std::isfinite(e) ? std::fabs(1.0f / d - 1.0f / e) : 100.0f;
                worst = std::max(worst, diff);
            }
            // In perspective the limit is two per cent of the distance, 1 m at 50 m, so floors
            // seen at a slant far away do not turn dark.
            const float limit = cam.ortho ? 0.6f : 0.02f / d;
            if (worst > limit) lined[i] = lined[i] * 0.45f;
        }
    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Color acc = Color::Clear();
            for (int dy = 0; dy < ss; ++dy)
                for (int dx = 0; dx < ss; ++dx) acc = acc + lined[size_t(y * ss + dy) * cv.w + x * ss + dx];
            acc = acc * (1.0f / (ss * ss));
            // Background and outline pixels were scaled together with their alpha, so the result
            // is made opaque again.
            acc.a = 1.0f;
            out.SetPixel(x, y, acc);
        }
    return out;
}

}  // namespace game
