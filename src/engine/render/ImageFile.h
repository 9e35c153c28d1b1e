#pragma once
/// Reading and writing picture files (PNG and what stb_image reads).
#include <string>

#include "engine/core/MeshData.h"

namespace engine {

/// Loads a picture as RGBA8; an invalid (empty) image and one log line when the
/// file is missing, damaged, or larger than 8192 pixels on a side.
ImageData LoadImageFile(const std::string& path);
/// Decodes a picture held in memory (same limits).
ImageData DecodeImage(const void* bytes, size_t size);
/// Writes a PNG; false (one log line) when the image is invalid or the file cannot be written.
bool SaveImagePng(const ImageData& image, const std::string& path);

}  // namespace engine
