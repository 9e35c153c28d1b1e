/*
 * Loads pictures from a file or from memory into RGBA8 pixels, and writes such pixels as PNG. Both
 * loading paths check the byte count and then share Decode, which reads the header before it
 * decodes any pixels. Failures are logged and give back an empty image or false.
 */
#include "engine/render/ImageFile.h"

// The stb implementation lives in engine/resources/StbImpl.cpp, once for the program.
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/StbFailure.h"

namespace engine {
namespace {
constexpr int kMaxSide = 8192;
// 256 MiB, which also keeps the byte count within the int that stb_image takes.
constexpr size_t kMaxFileBytes = 256u << 20;

ImageData Decode(const stbi_uc* bytes, size_t size, const std::string& what) {
    ImageData img;
    int w = 0, h = 0, n = 0;
    // Checking the header first rejects an oversized picture before memory is spent on its pixels.
    if (!stbi_info_from_memory(bytes, int(size), &w, &h, &n) || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return Log::Fail(img, "Image: cannot read {0}", what);
    std::string why;
    bool outOfMemory = false;
    stbi_uc* data = DecodePictureRgba(bytes, size, w, h, why, outOfMemory);
    if (!data) {
        Log::Error((outOfMemory ? "Image: out of memory decoding " : "Image: cannot decode ") + what +
                   (outOfMemory ? "" : ": " + why));
        return img;
    }
    img.width = w;
    img.height = h;
    // Copies four bytes per pixel, so the decoder's own buffer can be freed right after.
    img.pixels.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    return img;
}
}  // namespace

ImageData LoadImageFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return Log::Fail(ImageData{}, "Image: cannot open {0}", path);
    // The file was opened at its end, so the position is its size; a failed tellg gives -1 and is
    // refused below.
    const std::streamoff size = in.tellg();
    if (size <= 0 || size_t(size) > kMaxFileBytes)
        return Log::Fail(ImageData{}, "Image: empty or oversized file {0}", path);
    in.seekg(0);
    std::vector<stbi_uc> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    // A short read also sets the fail state, so partial data is not decoded.
    if (!in) return Log::Fail(ImageData{}, "Image: cannot read {0}", path);
    return Decode(bytes.data(), bytes.size(), path);
}

ImageData DecodeImage(const void* bytes, size_t size) {
    if (!bytes || size == 0 || size > kMaxFileBytes) {
        Log::Error("Image: no bytes to decode");
        return {};
    }
    return Decode(static_cast<const stbi_uc*>(bytes), size, "image in memory");
}

bool SaveImagePng(const ImageData& image, const std::string& path) {
    if (!image.IsValid()) return Log::Fail(false, "Image: nothing to write to {0}", path);
    // The last argument is the row stride: rows are packed, so 100 pixels take 400 bytes.
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4))
        return Log::Fail(false, "Image: cannot write {0}", path);
    return true;
}

}  // namespace engine
