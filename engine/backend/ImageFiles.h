#pragma once

#include <optional>
#include <string>

#include "engine/gfx/Image.h"

namespace engine {

// The image library's side of the graphics backend. Decodes a PNG (or any format the library knows);
// nullopt and one log line on failure.
std::optional<Image> readImageFile(const std::string& path);
std::optional<Image> decodeImageBytes(const std::string& bytes);
// Writes a PNG next to its final name and renames it into place, so readers never see half a file.
bool writePngFile(const Image& image, const std::string& path);

}  // namespace engine
