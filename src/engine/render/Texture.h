#pragma once
/// A picture on the GPU (RGBA8), made from ImageData or a PNG file. Shared by
/// materials, sprites, particles and the UI through std::shared_ptr.
///
/// Texture coordinates: (0, 0) is the bottom-left corner of the picture and
/// (1, 1) the top-right (rows are flipped on upload, since ImageData runs from
/// the top). Headless, a texture keeps its size and pixels and has no GL object.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/MeshData.h"

namespace engine {

enum class FilterMode : uint8_t { Point, Bilinear, Trilinear };
enum class WrapMode : uint8_t { Repeat, Clamp };

struct TextureOptions {
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    /// Builds the mipmap chain (used by Trilinear; Bilinear then samples the nearest mip).
    bool mipmaps = false;
    /// Most samples of anisotropic filtering (1: none). Used where the device has the
    /// anisotropic extension, capped at the device's limit; ignored elsewhere.
    float anisotropy = 1.0f;
    /// Keeps the CPU pixels after upload (GetPixels() keeps working).
    bool readable = false;
};

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// A texture of the picture; nullptr (one log line) when the image is invalid.
    static std::shared_ptr<Texture> FromImage(const ImageData& image, const TextureOptions& options = {});
    /// Loads a PNG (or any format stb_image reads); nullptr (one log line) when
    /// the file is missing, damaged or larger than 8192 pixels on a side.
    static std::shared_ptr<Texture> Load(const std::string& path, const TextureOptions& options = {});
    /// A 1x1 white texture (shared).
    static std::shared_ptr<Texture> White();

    int Width() const { return _width; }
    int Height() const { return _height; }
    const TextureOptions& Options() const { return _options; }
    void SetFilter(FilterMode filter);
    void SetWrap(WrapMode wrap);
    /// Replaces the pixels (same or new size).
    void Update(const ImageData& image);
    /// CPU copy of the pixels: available headless, before upload, or when readable.
    const ImageData& GetPixels() const { return _pixels; }

    /// The GL texture name for engine code (the UI, the renderer); uploads on first
    /// use. 0 when there is no graphics context.
    uint32_t NativeHandle();
    /// Number of textures currently alive (leak checks).
    static int LiveCount();

private:
    Texture() = default;
    void Upload();
    void ApplySampling();

    int _width = 0, _height = 0;
    TextureOptions _options;
    ImageData _pixels;
    uint32_t _gl = 0;
    uint32_t _generation = 0;  // graphics context the GL object belongs to
    bool _dirty = true;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
