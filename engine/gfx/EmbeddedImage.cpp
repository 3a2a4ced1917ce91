/*
 * Decodes a picture carried as base64 text: text to bytes, an attempt to inflate them, then the
 * image decoder. Each failing step yields nullopt rather than a partial picture.
 */
#include "engine/gfx/EmbeddedImage.h"

#include <cstring>

#include "engine/gfx/GraphicsBackend.h"
#include "engine/gfx/Inflate.h"
#include "engine/svc/Log.h"

namespace engine {

std::optional<std::string> decodeBase64(const std::string& text) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned buffer = 0;
    int bitsHeld = 0;
    int symbols = 0;
    bool padded = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            padded = true;
            continue;
        }
        // strchr would match the alphabet's terminating zero, so a zero character is ruled out
        // first.
        const char* at = c ? std::strchr(kAlphabet, c) : nullptr;
        // Nothing may follow the padding.
        if (!at || padded) return std::nullopt;
        // Each symbol adds 6 bits and a byte leaves once 8 are held: "TWFu" becomes "Man". Bits
        // already used shift out of the top harmlessly.
        buffer = (buffer << 6) | static_cast<unsigned>(at - kAlphabet);
        bitsHeld += 6;
        ++symbols;
        if (bitsHeld >= 8) {
            bitsHeld -= 8;
            out.push_back(static_cast<char>((buffer >> bitsHeld) & 0xff));
        }
    }
    // A single symbol left over carries less than a byte: the text was cut.
    if (symbols % 4 == 1) return std::nullopt;
    return out;
}

std::optional<Image> decodeEmbeddedImage(const std::string& base64) {
    auto bytes = decodeBase64(base64);
    if (!bytes || bytes->empty()) {
        logWarning("image: embedded picture is not base64");
        return std::nullopt;
    }
    // Compression is optional: when inflating fails, the bytes are decoded as they are.
    if (auto inflated = inflateStream(*bytes)) {
        bytes = std::move(inflated);
    }
    return decodeImage(*bytes);
}

}  // namespace engine
