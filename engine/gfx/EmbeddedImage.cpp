#include "engine/gfx/EmbeddedImage.h"

#include "engine/gfx/Inflate.h"
#include "engine/svc/Log.h"

namespace engine {

std::optional<std::string> decodeBase64(const std::string& text) {
    std::string out;
    unsigned buffer = 0;
    int bitsHeld = 0;
    for (char c : text) {
        int v = -1;
        if (c >= 'A' && c <= 'Z')
            v = c - 'A';
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            v = c - '0' + 52;
        else if (c == '+')
            v = 62;
        else if (c == '/')
            v = 63;
        else if (c == '=')
            break;
        else if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
            continue;
        else
            return std::nullopt;
        buffer = (buffer << 6) | static_cast<unsigned>(v);
        bitsHeld += 6;
        if (bitsHeld >= 8) {
            bitsHeld -= 8;
            out.push_back(static_cast<char>((buffer >> bitsHeld) & 0xff));
        }
    }
    return out;
}

std::optional<Image> decodeEmbeddedImage(const std::string& base64) {
    auto bytes = decodeBase64(base64);
    if (!bytes || bytes->empty()) {
        log("image: embedded picture is not base64");
        return std::nullopt;
    }
    if (auto inflated = inflateStream(*bytes)) {
        bytes = std::move(inflated);
    }
    return decodeImage(*bytes);
}

}  // namespace engine
