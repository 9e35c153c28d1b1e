/*
 * Turns CPU pictures into GL textures and remakes them after a graphics context is lost. FromImage
 * copies the pixels and uploads them at once when a context exists; otherwise the upload waits
 * until NativeHandle is asked for a name. Upload creates the GL object, stamps it with the current
 * graphics generation and ends in ApplySampling, so a recreated texture gets its filter and wrap
 * back from _options. The stamp is compared before an existing object is used, because a name from
 * an earlier context means nothing in a later one.
 */
#include "engine/render/Texture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderScale.h"
#include "engine/render/detail/GlCommon.h"

namespace engine {
namespace {
std::atomic<int> g_live{0};

/// The device's most anisotropic samples (1 without the extension), asked once per context.
float MaxAnisotropy() {
    // The statics hold the answer for one graphics generation. A new generation asks again from 1,
    // since its device may lack the extension; at generation 0 this returns 1 without calling GL.
    static uint32_t askedIn = 0;
    static float most = 1.0f;
    if (askedIn == Platform::GraphicsGeneration()) return most;
    askedIn = Platform::GraphicsGeneration();
    most = 1.0f;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (name && std::strcmp(name, "GL_EXT_texture_filter_anisotropic") == 0) {
            constexpr GLenum kMaxAnisotropy = 0x84FF;  // GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT
            GLfloat v = 1.0f;
            glGetFloatv(kMaxAnisotropy, &v);
            most = std::max(1.0f, float(v));
            break;
        }
    }
    return most;
}
}

Texture::~Texture() {
    --g_live;
    // A later context may hand out the same name again, so deleting one from an older generation
    // could destroy an unrelated texture.
    if (_gl && Platform::HasGraphics() && _generation == Platform::GraphicsGeneration()) {
        GLuint id = _gl;
        glDeleteTextures(1, &id);
    }
}

int Texture::LiveCount() { return g_live.load(); }

std::shared_ptr<Texture> Texture::FromImage(const ImageData& image, const TextureOptions& options) {
    if (!image.IsValid() || image.width > 8192 || image.height > 8192)
        return Log::Fail(nullptr, "Texture: invalid image, no texture made");
    // The constructor is private, which std::make_shared cannot reach. The count goes up only once
    // the object exists, to pair with the decrement in the destructor.
    std::shared_ptr<Texture> t(new Texture());
    ++g_live;
    t->_options = options;
    t->_width = image.width;
    t->_height = image.height;
    t->_pixels = image;
    if (Platform::HasGraphics()) t->Upload();
    return t;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, const TextureOptions& options) {
    ImageData img = LoadImageFile(path);
    if (!img.IsValid()) return nullptr;
    return FromImage(img, options);
}

std::shared_ptr<Texture> Texture::White() {
    // Held weakly, so the cache alone does not keep the texture alive or in LiveCount(). Once the
    // last user lets go, the next call builds a new one.
    static std::weak_ptr<Texture> cached;
    if (auto t = cached.lock()) return t;
    ImageData img;
    img.width = img.height = 1;
    img.pixels = {255, 255, 255, 255};
    auto t = FromImage(img, {FilterMode::Point, WrapMode::Repeat, false, true});
    cached = t;
    return t;
}

void Texture::SetFilter(FilterMode filter) {
    _options.filter = filter;
    // Without a GL object of this context the choice just waits in _options, and the next Upload
    // applies it.
    if (_gl && _generation == Platform::GraphicsGeneration()) ApplySampling();
}

void Texture::SetWrap(WrapMode wrap) {
    _options.wrap = wrap;
    if (_gl && _generation == Platform::GraphicsGeneration()) ApplySampling();
}

void Texture::Update(const ImageData& image) {
    if (!image.IsValid()) return Log::Failed("Texture: invalid image, update ignored");
    _width = image.width;
    _height = image.height;
    _pixels = image;
    _dirty = true;
    // Otherwise _dirty stays set and NativeHandle uploads the new pixels on its next call.
    if (_gl && Platform::HasGraphics() && _generation == Platform::GraphicsGeneration()) Upload();
}

uint32_t Texture::NativeHandle() {
    if (!Platform::HasGraphics()) return 0;
    if (_gl && _generation != Platform::GraphicsGeneration()) {
        // Made under a context that is gone; its pixels are gone too unless kept.
        _gl = 0;
        _dirty = true;
    }
    // When no CPU pixels are left, Upload returns early and _gl stays 0, so callers get 0 even
    // with a context present.
    if (!_gl || _dirty) Upload();
    return _gl;
}

void Texture::ApplySampling() {
    glBindTexture(GL_TEXTURE_2D, _gl);
    const bool mips = _options.mipmaps;
    GLint minF = GL_LINEAR, magF = GL_LINEAR;
    // A minifying filter that names mips needs a mip chain; without one GL treats the texture as
    // incomplete and samples black. Magnifying never reads mips, so magF changes only for Point.
    switch (_options.filter) {
        case FilterMode::Point: minF = mips ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST; magF = GL_NEAREST; break;
        case FilterMode::Bilinear: minF = mips ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR; break;
        case FilterMode::Trilinear:
            // A software rasterizer pays per texel read: one mip level there, unless asked for both.
            minF = !mips ? GL_LINEAR
                   : gl::SoftwareRasterizer() && !RenderScaleSettings::softwareMipBlending ? GL_LINEAR_MIPMAP_NEAREST
                                                                                          : GL_LINEAR_MIPMAP_LINEAR;
            break;
    }
    const GLint wrap = _options.wrap == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magF);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // A software rasterizer filters every extra anisotropic sample on the CPU: a map's
    // surfaces then cost many times their plain fill, so it gets none.
    if (mips && _options.anisotropy > 1.0f && MaxAnisotropy() > 1.0f && !gl::SoftwareRasterizer()) {
        constexpr GLenum kAnisotropy = 0x84FE;  // GL_TEXTURE_MAX_ANISOTROPY_EXT
        glTexParameterf(GL_TEXTURE_2D, kAnisotropy, std::min(_options.anisotropy, MaxAnisotropy()));
    }
}

void Texture::Upload() {
    if (!_pixels.IsValid()) return;
    if (!_gl) {
        GLuint id = 0;
        glGenTextures(1, &id);
        _gl = id;
        _generation = Platform::GraphicsGeneration();
    }
    glBindTexture(GL_TEXTURE_2D, _gl);
    // Flip rows so that v = 0 is the bottom of the picture.
    const size_t row = size_t(_width) * 4;
    std::vector<uint8_t> flipped(_pixels.pixels.size());
    // ImageData starts at the top row and GL at the bottom one: with height 3, row 0 goes to row 2
    // and row 1 stays.
    for (int y = 0; y < _height; ++y)
        std::memcpy(&flipped[size_t(_height - 1 - y) * row], &_pixels.pixels[size_t(y) * row], row);
    // Rows are packed with no gap. Under an alignment of 8, a picture 3 pixels wide (12 bytes a
    // row) would be read as 16 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _width, _height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    // Must follow glTexImage2D, since the smaller levels are computed from level 0.
    if (_options.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    ApplySampling();
    _dirty = false;
    // From here GetPixels() returns an empty image, and a lost context cannot be refilled from
    // this object.
    if (!_options.readable) _pixels = ImageData{};
}

}  // namespace engine
