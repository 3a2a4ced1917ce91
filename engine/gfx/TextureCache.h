// Textures loaded from picture files, shared by every sprite that shows them. Main thread only.
#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/gfx/Texture.h"

namespace engine {

class TextureCache {
public:
    static TextureCache& instance();

    // The texture of a picture file found through the search paths (or an absolute path), loaded on
    // first use; nullptr and one log line when the file is missing or unreadable.
    Texture* addImage(const std::string& fileName);
    // As addImage, but the picture is decoded when it is first drawn or measured; nullptr when the file
    // is missing.
    Texture* addImageDeferred(const std::string& fileName);
    // Already loaded, or nullptr.
    Texture* getTextureForKey(const std::string& fileName) const;
    // Forgets the file, so that the next addImage reads it again (it was rewritten). Sprites that show
    // the old texture keep it.
    void removeTextureForKey(const std::string& fileName);
    void removeAllTextures();

private:
    TextureCache() = default;
    std::string keyFor(const std::string& fileName) const;

    std::map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace engine
