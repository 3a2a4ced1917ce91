// The load path of a downloaded picture: the check a body without a digest must pass, the file written
// to the writable folder and the texture loaded from it. A picture the check accepts loads as a texture
// of the size its bytes decode to.
#include <cstdint>
#include <string>

#include "engine/backend/SdlGraphics.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/gfx/GraphicsBackend.h"
#include "engine/gfx/TextureCache.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"
#include "game/net/ContentStore.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/FuzzFile.h"

namespace {

class PictureFolder {
public:
    PictureFolder() : folder_("birds-fuzz-picture") {
        engine::setLogSink([](const std::string&) {});
        engine::useSdlGraphics();
        engine::FileUtils::instance().setWritablePath(folder_.path());
    }
    const std::string& path() const { return folder_.path(); }

private:
    FuzzFolder folder_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const PictureFolder folder;
    static const std::string name = "fuzz_picture.png";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const bool accepted = ContentStore::looksComplete(ContentStore::kPicture, name, bytes);
    engine::FileUtils::instance().writeStringToFile(bytes, ContentStore::pathOf(name));
    auto& textures = engine::TextureCache::instance();
    engine::Texture* texture = textures.addImage(ContentStore::pathOf(name));
    if (accepted) {
        auto decoded = engine::decodeImage(bytes);
        FUZZ_CHECK(decoded && !decoded->empty());
        FUZZ_CHECK(texture != nullptr);
        const engine::Image& image = texture->getImage();
        FUZZ_CHECK(image.width == decoded->width && image.height == decoded->height);
        FUZZ_CHECK(image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4);
    }
    if (texture) {
        const engine::Image& image = texture->getImage();
        FUZZ_CHECK(!image.empty() &&
                   image.rgba.size() == static_cast<size_t>(image.width) * image.height * 4);
    }
    textures.removeTextureForKey(ContentStore::pathOf(name));
    engine::AutoreleasePool::instance().drain();
    return 0;
}
