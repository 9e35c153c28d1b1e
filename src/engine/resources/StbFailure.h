#pragma once
/// Decoding a picture with stb_image, saying why it failed in words for the log.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

/// Decodes `bytes` to RGBA8 (free the result with stbi_image_free). On failure: nullptr,
/// `failure` says why and `outOfMemory` tells a machine short of memory from a damaged picture.
unsigned char* DecodePictureRgba(const uint8_t* bytes, size_t size, int& width, int& height, std::string& failure,
                                 bool& outOfMemory);
/// The size a picture says it has in its header, without decoding it; false when the
/// header is not one stb_image reads.
bool PictureSize(const uint8_t* bytes, size_t size, int& width, int& height);

}  // namespace engine
