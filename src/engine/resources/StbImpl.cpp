// The one translation unit that holds the stb_image and stb_image_write
// implementations for the whole program. Any other engine file that needs them
// includes the headers without the *_IMPLEMENTATION macros.
#include <cstdlib>
#include <string>

#include "engine/resources/StbFailure.h"

namespace {
// stb does not always name a failed allocation (its zlib gives up without a reason), so its
// allocations go through here and a failure is remembered for the decode under way.
thread_local bool t_allocationFailed = false;
void* PictureMalloc(size_t size) {
    void* p = std::malloc(size);
    if (!p && size) t_allocationFailed = true;
    return p;
}
void* PictureRealloc(void* old, size_t size) {
    void* p = std::realloc(old, size);
    if (!p && size) t_allocationFailed = true;
    return p;
}
}  // namespace

// Third-party code: its own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_MALLOC(size) PictureMalloc(size)
#define STBI_REALLOC(p, size) PictureRealloc(p, size)
#define STBI_FREE(p) std::free(p)
// The formats a picture file may be in; the others stay out of the program.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#include <stb_image.h>

// PNG streams deflated by zlib at its best level (stb's own deflater leaves pictures about
// a third larger); stb frees the result with free().
#include <cstdlib>
#include <zlib.h>
namespace {
unsigned char* ZlibCompress(unsigned char* data, int size, int* outSize, int /*quality*/) {
    uLongf bound = compressBound(uLong(size));
    auto* out = static_cast<unsigned char*>(std::malloc(bound ? bound : 1));
    if (!out || compress2(out, &bound, data, uLong(size), Z_BEST_COMPRESSION) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outSize = int(bound);
    return out;
}
}  // namespace
#define STBIW_ZLIB_COMPRESS ZlibCompress
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

unsigned char* DecodePictureRgba(const uint8_t* bytes, size_t size, int& width, int& height, std::string& failure,
                                 bool& outOfMemory) {
    failure.clear();
    outOfMemory = false;
    if (size > size_t(INT32_MAX)) {
        failure = "too large";
        return nullptr;
    }
    t_allocationFailed = false;
    stbi__g_failure_reason = nullptr;  // a reason left from an earlier picture is not this one's
    int channels = 0;
    unsigned char* pixels = stbi_load_from_memory(bytes, int(size), &width, &height, &channels, 4);
    if (pixels) return pixels;
    const char* why = stbi_failure_reason();
    outOfMemory = t_allocationFailed || (why && std::string(why) == "outofmem");
    failure = outOfMemory ? "out of memory" : why ? why : "unknown reason";
    return nullptr;
}

bool PictureSize(const uint8_t* bytes, size_t size, int& width, int& height) {
    int channels = 0;
    width = height = 0;
    if (size > size_t(INT32_MAX)) return false;
    return stbi_info_from_memory(bytes, int(size), &width, &height, &channels) == 1 && width > 0 && height > 0;
}

}  // namespace engine
