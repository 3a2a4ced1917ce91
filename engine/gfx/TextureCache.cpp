/*
 * Keeps one texture per resolved file path. Both add methods turn the name into a full path,
 * return an existing entry or else create and store one; they differ in when the file is read, and
 * so in whether an unreadable picture gets an entry.
 */
#include "engine/gfx/TextureCache.h"

#include "engine/gfx/GraphicsBackend.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"

namespace engine {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

std::string TextureCache::keyFor(const std::string& fileName) const {
    return FileUtils::instance().fullPathForFilename(fileName);
}

Texture* TextureCache::addImage(const std::string& fileName) {
    const std::string path = keyFor(fileName);
    if (path.empty()) {
        logWarning("texture: no file %s", fileName.c_str());
        return nullptr;
    }
    // The entry may come from addImageDeferred and still be undecoded.
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    auto image = loadImageFile(path);
    if (!image) return nullptr;
    Texture* texture = Texture::create(std::move(*image), path);
    if (!texture) {
        logWarning("texture: %s is empty", path.c_str());
        return nullptr;
    }
    textures_[path] = texture;
    return texture;
}

Texture* TextureCache::addImageDeferred(const std::string& fileName) {
    const std::string path = keyFor(fileName);
    if (path.empty()) {
        logWarning("texture: no file %s", fileName.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(path); it != textures_.end()) return it->second.get();
    // The path is captured by value because the function runs after this call has returned.
    Texture* texture = Texture::createDeferred(
        [path]() -> std::optional<Image> {
            auto image = loadImageFile(path);
            if (!image || image->empty()) logWarning("texture: %s is unreadable", path.c_str());
            return image;
        },
        path);
    // Stored before any read, so a picture that fails to decode stays cached as an empty texture
    // until it is removed.
    textures_[path] = texture;
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& fileName) const {
    // An unresolved name finds nothing, as both add methods return before storing an empty path.
    auto it = textures_.find(keyFor(fileName));
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& fileName) {
    // The file may already be gone, so the name as given is tried as a key too.
    textures_.erase(fileName);
    if (const std::string path = keyFor(fileName); !path.empty()) textures_.erase(path);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

}  // namespace engine
