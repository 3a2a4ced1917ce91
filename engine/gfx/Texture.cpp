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

void Texture::setImage(Image image) {
    image_ = std::move(image);
    ++version_;
}

}  // namespace engine
