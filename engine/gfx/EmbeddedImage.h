// Pictures written into property lists as base64 text, optionally gzip- or zlib-compressed. Any thread
// for decoding the text; the picture decoder is the image library's.
#pragma once

#include <optional>
#include <string>

#include "engine/gfx/Image.h"

namespace engine {

// Bytes of base64 text (whitespace ignored); nullopt on a character outside the alphabet.
std::optional<std::string> decodeBase64(const std::string& text);
// The picture; nullopt (one log line) when any step fails.
std::optional<Image> decodeEmbeddedImage(const std::string& base64);

}  // namespace engine
