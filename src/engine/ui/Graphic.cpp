/*
 * Builds the triangles for UI images in an element's local space and prepares the pixels they
 * sample. Image::PopulateMesh fits the rectangle, then AddSimple or AddSliced turns the sprite's
 * texel region into uvs and appends quads to a UIMesh. Filled images build those quads in a
 * temporary mesh, clip them as convex polygons when only partly full, and append the results as
 * triangle fans. UISprite::PlainCentre examines texels on the CPU so that a sliced centre of
 * simple shading can be marked as plain colour.
 */
#include "engine/ui/Graphic.h"

#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIRenderer.h"

namespace engine::ui {

// ---- Textures and sprites ------------------------------------------------------------------

std::shared_ptr<UITexture> UITexture::FromImage(const ImageData& image) {
    auto t = std::make_shared<UITexture>();
    // An invalid image gives an empty texture of size 0 rather than null, so the drawing code
    // tests width.
    if (!image.IsValid()) return t;
    t->width = image.width;
    t->height = image.height;
    t->channels = 4;
    t->pixels = image.pixels;
    return t;
}

void UITexture::EnsurePixels() {
    if (!later) return;
    const auto make = std::move(later);
    // A moved-from std::function has no specified state, so it is cleared explicitly. Doing this
    // before the call means the maker runs once even if it fails or leads back here.
    later = nullptr;
    ImageData image;
    // width and height were fixed before the pixels existed and the uvs are computed from them, so
    // an image of another size is dropped.
    if (make(image) && image.width == width && image.height == height &&
        image.pixels.size() == size_t(width) * size_t(height) * 4) {
        pixels = std::move(image.pixels);
        channels = 4;
    }
}

std::shared_ptr<UITexture> UITexture::FromTexture(std::shared_ptr<Texture> texture) {
    auto t = std::make_shared<UITexture>();
    if (!texture) return t;
    t->width = texture->Width();
    t->height = texture->Height();
    // pixels stays empty here, so PlainCentre turns such a texture down and its sliced centre is
    // drawn with texels.
    t->bottomUp = true;
    t->source = std::move(texture);
    return t;
}

// Only glHandle is released here; externalHandle is left alone.
UITexture::~UITexture() {
    // A name from an earlier context may now be another texture's: leave it.
    if (glHandle && glGeneration == Platform::GraphicsGeneration()) ReleaseUITexture(glHandle);
}

std::shared_ptr<UISprite> UISprite::Whole(std::shared_ptr<UITexture> texture, Vector4 border) {
    auto s = std::make_shared<UISprite>();
    // The size is read before the next line moves the texture away.
    if (texture) s->region = {0, 0, float(texture->width), float(texture->height)};
    s->texture = std::move(texture);
    s->border = border;
    return s;
}

bool UISprite::PlainCentre(Color& top, Color& bottom) const {
    UITexture* t = texture.get();
    if (!t) return false;
    t->EnsurePixels();
    // The answer is remembered by texture and version. region and border are not part of that key,
    // so they should be set before the first call.
    if (_centreOf == t && _centreVersion == t->version) {
        top = _centreTop;
        bottom = _centreBottom;
        return _centrePlain;
    }
    // The negative answer is stored first, so each early return below is remembered without
    // further work.
    _centreOf = t;
    _centreVersion = t->version;
    _centrePlain = false;
    if (t->channels != 4 || t->source || t->externalHandle || t->width <= 0 || t->height <= 0 ||
        t->pixels.size() < size_t(t->width) * size_t(t->height) * 4)
        return false;
    // The centre cell in texel columns and rows (rows from the top), grown by one for
    // the filter's reach and kept inside the sprite's region.
    const int rx0 = std::max(0, int(std::floor(region.x))), ry0 = std::max(0, int(std::floor(region.y)));
    const int rx1 = std::min(t->width, int(std::ceil(region.XMax()))), ry1 = std::min(t->height, int(std::ceil(region.YMax())));
    // Rows count down from the top, so the top border (w) is added to the region's start and the
    // bottom border (y) is taken from its end. A 16x16 region with borders of 4 gives edges 4 and
    // 12, and the grown cell spans rows 3 up to but not including 13.
    const float topEdge = region.y + border.w, bottomEdge = region.YMax() - border.y;  // texel rows
    const int x0 = std::max(rx0, int(std::floor(region.x + border.x)) - 1);
    const int x1 = std::min(rx1, int(std::ceil(region.XMax() - border.z)) + 1);
    const int y0 = std::max(ry0, int(std::floor(topEdge)) - 1);
    const int y1 = std::min(ry1, int(std::ceil(bottomEdge)) + 1);
    // Borders that meet or cross leave no centre to test.
    if (x1 <= x0 || y1 <= y0 || bottomEdge <= topEdge) return false;
    const auto texel = [&](int x, int y) { return &t->pixels[(size_t(y) * size_t(t->width) + size_t(x)) * 4]; };
    // Each texel must equal the first in its row exactly, so the checks that follow need to read
    // column x0 only.
    for (int y = y0; y < y1; ++y)
        for (int x = x0 + 1; x < x1; ++x)
            if (std::memcmp(texel(x, y), texel(x0, y), 4) != 0) return false;
    // Down the rows: the line through the first and last row's values (at row centres).
    const uint8_t* first = texel(x0, y0);
    const uint8_t* last = texel(x0, y1 - 1);
    const float span = float(y1 - 1 - y0);
    // Values belong to row centres, hence the 0.5. With 100 in row 3 and 190 in row 12, span is 9
    // and the edge at 4 gives 100 + 90 * 0.5 / 9 = 105. A single row has span 0 and would divide
    // by zero, so it returns its own value.
    const auto line = [&](int c, float row) {
        return span > 0 ? float(first[c]) + (float(last[c]) - float(first[c])) * (row - (float(y0) + 0.5f)) / span
                        : float(first[c]);
    };
    // One level of tolerance absorbs the rounding of a smooth shade to 8 bits.
    for (int y = y0; y < y1; ++y)
        for (int c = 0; c < 4; ++c)
            if (std::abs(float(texel(x0, y)[c]) - line(c, float(y) + 0.5f)) > 1.0f) return false;
    const auto at = [&](float row) {
        return Color(line(0, row) / 255.0f, line(1, row) / 255.0f, line(2, row) / 255.0f, line(3, row) / 255.0f);
    };
    _centrePlain = true;
    // The colours are taken at the cell's true edges, not at the grown rows, because the drawn
    // quad ends there.
    _centreTop = top = at(topEdge);
    _centreBottom = bottom = at(bottomEdge);
    return true;
}

// ---- Mesh building --------------------------------------------------------------------------

void UIMesh::AddQuad(Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, const Color& c, float sdfEdge) {
    // Indices are absolute within the mesh, so the base is taken before the vertices are added.
    // QuadsOf and the plain-centre code in AddSliced depend on the corner order used here.
    const uint32_t base = uint32_t(vertices.size());
    vertices.push_back({{p0.x, p0.y}, {uv0.x, uv0.y}, c, sdfEdge});
    vertices.push_back({{p0.x, p1.y}, {uv0.x, uv1.y}, c, sdfEdge});
    vertices.push_back({{p1.x, p1.y}, {uv1.x, uv1.y}, c, sdfEdge});
    vertices.push_back({{p1.x, p0.y}, {uv1.x, uv0.y}, c, sdfEdge});
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UIMesh::AddPolygon(const std::vector<UIVertex>& polygon) {
    if (polygon.size() < 3) return;
    const uint32_t base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), polygon.begin(), polygon.end());
    // Five corners give triangles 0-1-2, 0-2-3 and 0-3-4. A fan covers the shape correctly only if
    // it is convex.
    for (uint32_t i = 1; i + 1 < polygon.size(); ++i) indices.insert(indices.end(), {base, base + i, base + i + 1});
}

float UIMesh::Area() const {
    float area = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector2 a = vertices[indices[i]].position, b = vertices[indices[i + 1]].position,
                      c = vertices[indices[i + 2]].position;
        // Half the cross product of two edges; the absolute value makes winding irrelevant.
        // Overlapping triangles are counted separately.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

// ---- Graphic ----------------------------------------------------------------------------------

RectTransform* Graphic::Rect() const {
    RectTransform* r = _rect.Get();
    // Looks the component up when the stored reference yields nothing, then keeps it for later
    // calls. The result is null if the object has no RectTransform.
    if (!r) {
        r = GetComponent<RectTransform>();
        _rect.Reset(r);
    }
    return r;
}

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) GetGameObject()->AddComponent<RectTransform>();
}

// ---- Image --------------------------------------------------------------------------------------

namespace {

using Polygon = std::vector<UIVertex>;

UIVertex Lerp(const UIVertex& a, const UIVertex& b, float t) {
    UIVertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.color = a.color + (b.color - a.color) * t;
    // The edge value is copied, not blended, and plain keeps its default of false. Fills therefore
    // build their quads without plain centres.
    v.sdfEdge = a.sdfEdge;
    return v;
}

/// Keeps the part of a convex polygon where dot(n, p) >= d.
Polygon ClipHalfPlane(const Polygon& in, Vector2 n, float d) {
    // Walks the edges in order, keeping each inside corner and adding a point wherever an edge
    // crosses the line, so the winding is preserved. The result is empty when the whole polygon
    // lies outside.
    Polygon out;
    const size_t count = in.size();
    for (size_t i = 0; i < count; ++i) {
        const UIVertex& a = in[i];
        const UIVertex& b = in[(i + 1) % count];
        const float da = glm::dot(n, a.position) - d, db = glm::dot(n, b.position) - d;
        if (da >= 0) out.push_back(a);
        // The signs differ here, so da - db cannot be zero. With da 3 and db -1 the crossing lies
        // at t = 0.75 from a.
        if ((da >= 0) != (db >= 0)) out.push_back(Lerp(a, b, da / (da - db)));
    }
    return out;
}

/// The quads of a mesh as polygons (every four vertices made by AddQuad).
std::vector<Polygon> QuadsOf(const UIMesh& m) {
    // Valid only for a mesh built purely from AddQuad; polygon fans would break the grouping by
    // four.
    std::vector<Polygon> quads;
    for (size_t i = 0; i + 3 < m.vertices.size(); i += 4)
        quads.push_back({m.vertices[i], m.vertices[i + 1], m.vertices[i + 2], m.vertices[i + 3]});
    return quads;
}

}  // namespace

float Image::PreferredWidth() const {
    // The floor on pixelsPerUnit prevents division by zero. A region 64 wide at 2 pixels per unit
    // prefers 32.
    return sprite ? sprite->region.width / std::max(1e-3f, sprite->pixelsPerUnit) : 0;
}

float Image::PreferredHeight() const {
    return sprite ? sprite->region.height / std::max(1e-3f, sprite->pixelsPerUnit) : 0;
}

void Image::SetNativeSize() {
    // Uses the region's pixels directly, without dividing by pixelsPerUnit as the preferred sizes
    // do.
    if (RectTransform* rt = Rect(); rt && sprite) rt->sizeDelta = sprite->Size();
}

void Image::AddSimple(UIMesh& mesh, const engine::ui::Rect& r) const {
    // v grows downwards while y grows upwards, so the rectangle's bottom takes the larger v. A
    // region at y 16, 32 high, in a texture 64 high gives 0.75 at the bottom and 0.25 at the top;
    // bottomUp swaps these to 0.25 and 0.75.
    Vector2 uv0{0, 1}, uv1{1, 0};
    if (sprite && sprite->texture && sprite->texture->width > 0) {
        const float w = float(sprite->texture->width), h = float(sprite->texture->height);
        uv0 = {sprite->region.x / w, (sprite->region.y + sprite->region.height) / h};
        uv1 = {(sprite->region.x + sprite->region.width) / w, sprite->region.y / h};
        if (sprite->texture->bottomUp) uv0.y = 1 - uv0.y, uv1.y = 1 - uv1.y;
    }
    mesh.AddQuad(r.Min(), r.Max(), uv0, uv1, FinalColor());
}

void Image::AddSliced(UIMesh& mesh, const engine::ui::Rect& r, bool allowPlain) const {
    if (!sprite || !sprite->texture || sprite->texture->width <= 0 || !sprite->HasBorder()) {
        AddSimple(mesh, r);
        return;
    }
    const float tw = float(sprite->texture->width), th = float(sprite->texture->height);
    const engine::ui::Rect& g = sprite->region;
    const float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1.0f;
    // Borders in local units, shrunk together when the rectangle is smaller than both.
    Vector4 b = sprite->border / ppu;
    // Two borders of 8 in a width of 10 scale by 0.625 to 5 each. The middle column then has no
    // width and is skipped in the loop.
    const float sx = (b.x + b.z) > r.width ? r.width / (b.x + b.z) : 1.0f;
    const float sy = (b.y + b.w) > r.height ? r.height / (b.y + b.w) : 1.0f;
    b.x *= sx, b.z *= sx, b.y *= sy, b.w *= sy;
    const float xs[4] = {r.XMin(), r.XMin() + b.x, r.XMax() - b.z, r.XMax()};
    const float ys[4] = {r.YMin(), r.YMin() + b.y, r.YMax() - b.w, r.YMax()};
    // Texture v grows downwards (rows from the top).
    const float us[4] = {g.x / tw, (g.x + sprite->border.x) / tw, (g.XMax() - sprite->border.z) / tw, g.XMax() / tw};
    float vs[4] = {g.YMax() / th, (g.YMax() - sprite->border.y) / th, (g.y + sprite->border.w) / th, g.y / th};
    if (sprite->texture->bottomUp)
        for (float& v : vs) v = 1 - v;
    const Color c = FinalColor();
    // A centre of flat or vertically shaded colour (a panel's fill) is drawn as plain
    // colour: the tint as the renderer would send it, times the texels at its edges.
    Color top, bottom;
    // allowPlain is tested first, so fills skip the texel scan. When the result is false, top and
    // bottom go unused.
    const bool plainCentre = allowPlain && sprite->PlainCentre(top, bottom);
    // Rounds to 8-bit steps: 0.5 becomes 128/255. Only the tint's red, green and blue pass through
    // this; its alpha is multiplied as it is.
    const auto quantized = [](float v) { return std::round(Mathf::Clamp01(v) * 255.0f) / 255.0f; };
    const auto tinted = [&](const Color& texel) {
        return Color(quantized(c.r) * texel.r, quantized(c.g) * texel.g, quantized(c.b) * texel.b, c.a * texel.a);
    };
    const Color centreTop = tinted(top), centreBottom = tinted(bottom);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Drops cells with no area, such as the columns and rows of a side without a border.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            const bool flat = plainCentre && i == 1 && j == 1;
            mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
            if (flat) {
                // AddQuad's corners: bottom-left, top-left, top-right, bottom-right (y up).
                const size_t k = mesh.vertices.size() - 4;
                const Color corner[4] = {centreBottom, centreTop, centreTop, centreBottom};
                for (size_t n = 0; n < 4; ++n) {
                    mesh.vertices[k + n].color = corner[n];
                    mesh.vertices[k + n].plain = true;
                }
            }
        }
}

void Image::PopulateMesh(UIMesh& mesh) const {
    RectTransform* rt = Rect();
    if (!rt) return;
    engine::ui::Rect r = rt->GetRect();
    // A 9-slice is meant to stretch, so it keeps the full rectangle. The height tests protect the
    // two divisions below.
    if (preserveAspect && sprite && type != ImageType::Sliced && sprite->region.height > 0 && r.height > 0) {
        const float spriteAspect = sprite->region.width / sprite->region.height;
        const float rectAspect = r.width / r.height;
        // A 200x100 sprite in a 100x100 rectangle has aspect 2 against 1, so the height becomes 50
        // and y moves up by 25 to centre it.
        if (spriteAspect > rectAspect) {
            const float h = r.width / spriteAspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        } else {
            const float w = r.height * spriteAspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        }
    }
    if (type == ImageType::Simple) return AddSimple(mesh, r);
    if (type == ImageType::Sliced) return AddSliced(mesh, r);

    const float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0) return;
    // A separate mesh is needed because the caller's mesh may already hold geometry, and QuadsOf
    // must see only these quads.
    UIMesh base;
    if (fillSliced) AddSliced(base, r, false);
    else AddSimple(base, r);
    // A full image needs no clipping, so its quads pass through whole.
    if (amount >= 1) {
        for (const Polygon& q : QuadsOf(base)) mesh.AddPolygon(q);
        return;
    }
    std::vector<Polygon> pieces;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        Vector2 n{0, 0};
        n[axis] = 1;
        const float lo = r.Min()[axis], size = r.Size()[axis];
        for (const Polygon& q : QuadsOf(base)) {
            // For x from 0 to 200 and amount 0.25, origin 1 keeps x >= 150. Any other origin keeps
            // x <= 50, written as -x >= -50 because the clipper keeps the side its normal points
            // to.
            Polygon p = fillOrigin == 1 ? ClipHalfPlane(q, n, lo + size * (1 - amount))
                                        : ClipHalfPlane(q, -n, -(lo + size * amount));
            if (p.size() >= 3) pieces.push_back(std::move(p));
        }
    } else {
        // Sweep in the rectangle's normalised space, so a quarter always reaches a corner.
        static constexpr float kStart[4] = {-90, 0, 90, 180};
        // Angles run counter-clockwise from the right with y up. The clamp keeps an out-of-range
        // origin inside the table.
        const float start = kStart[Mathf::Clamp(fillOrigin, 0, 3)];
        const float sweep = 360.0f * amount;
        // The sweep is walked counter-clockwise either way; a clockwise fill simply starts
        // earlier. From the top (90) with amount 0.25 it covers 0 to 90, the top-right quarter.
        float a0 = fillClockwise ? start - sweep : start;
        const float end = a0 + sweep;
        const Vector2 c = r.Center(), half = r.Size() * 0.5f;
        auto dir = [&](float deg) {
            const float a = deg * Mathf::Deg2Rad;
            // Scaling by the half size makes 45 degrees point at a corner whatever the rectangle's
            // proportions.
            return Vector2(std::cos(a) * half.x, std::sin(a) * half.y);
        };
        // Two half-planes can only cut out a wedge narrower than 180 degrees, so the sweep goes in
        // steps of at most 90: amount 0.7 is 252 degrees, taken as 90, 90 and 72. The small margin
        // avoids a sliver from rounding.
        while (a0 < end - 1e-4f) {
            const float a1 = std::min(end, a0 + 90.0f);
            // With d0 pointing right and d1 up, n0 points up and n1 right, so together they keep
            // the top-right quarter.
            const Vector2 d0 = dir(a0), d1 = dir(a1);
            // Left of d0 and right of d1: n = perpendicular of each direction.
            const Vector2 n0{-d0.y, d0.x}, n1{d1.y, -d1.x};
            for (const Polygon& q : QuadsOf(base)) {
                // Taking the dot product with the centre makes the cutting line pass through it
                // instead of the local origin.
                Polygon p = ClipHalfPlane(q, n0, glm::dot(n0, c));
                if (p.size() >= 3) p = ClipHalfPlane(p, n1, glm::dot(n1, c));
                if (p.size() >= 3) pieces.push_back(std::move(p));
            }
            a0 = a1;
        }
    }
    // Cutting a convex quad with half-planes leaves it convex, as the triangle fan requires.
    for (const Polygon& p : pieces) mesh.AddPolygon(p);
}

}  // namespace engine::ui
