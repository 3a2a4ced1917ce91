/*
 * Holds an image that is given at creation or decoded at the first getImage call, with a
 * process-wide id and a version that setImage raises.
 */
#include "engine/gfx/Texture.h"

namespace engine {
namespace {
std::uint64_t nextId = 1;
}

Texture::Texture(Image image, std::string key)
    : image_(std::move(image)), key_(std::move(key)), id_(nextId++) {}

Texture* Texture::create(Image image, const std::string& key) {
    if (image.empty()) return nullptr;
    return makeAutoreleased<Texture>(std::move(image), key);
}

Texture* Texture::createDeferred(std::function<std::optional<Image>()> decode, const std::string& key) {
    auto* texture = makeAutoreleased<Texture>(Image(), key);
    texture->decode_ = std::move(decode);
    return texture;
}

const Image& Texture::getImage() const {
    if (decode_) {
        // Taken out before it runs, so decoding is tried once even when it fails.
        auto decode = std::move(decode_);
        decode_ = nullptr;
        if (auto image = decode()) image_ = std::move(*image);
    }
    return image_;
}

void Texture::setImage(Image image) {
    // A decode still pending would otherwise overwrite the new pixels later.
    decode_ = nullptr;
    image_ = std::move(image);
    ++version_;
}

}  // namespace engine
