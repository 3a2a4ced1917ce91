/*
 * Joins the engine's graphics interface to the parts that do the work: picture files go to the
 * image functions, text to the one shared FontRasterizer, and off-screen targets to SdlRenderer.
 * The class keeps no state of its own, so each call is passed straight on, and failures come back
 * as the callee reports them.
 */
#include "engine/backend/SdlGraphics.h"

#include "engine/backend/FontRasterizer.h"
#include "engine/backend/ImageFiles.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/gfx/GraphicsBackend.h"

namespace engine {
namespace {

class SdlGraphics : public GraphicsBackend {
public:
    std::optional<Image> loadImageFile(const std::string& path) override { return readImageFile(path); }
    std::optional<Image> decodeImage(const std::string& bytes) override { return decodeImageBytes(bytes); }
    bool savePng(const Image& image, const std::string& path) override { return writePngFile(image, path); }
    int lineHeight(const FontFace& face, int pixelSize) override {
        return FontRasterizer::instance().lineHeight(face, pixelSize);
    }
    int measure(const FontFace& face, int pixelSize, const std::string& utf8) override {
        return FontRasterizer::instance().measure(face, pixelSize, utf8);
    }
    std::optional<Image> renderLine(const FontFace& face, int pixelSize, const std::string& utf8) override {
        return FontRasterizer::instance().renderLine(face, pixelSize, utf8);
    }
    std::unique_ptr<PixelRenderer> createOffscreen(int pixelWidth, int pixelHeight) override {
        return SdlRenderer::createOffscreen(pixelWidth, pixelHeight);
    }
};

}  // namespace

void useSdlGraphics() {
    // Static because only its address is handed over: the object must outlive this call. A second
    // call installs the same object again.
    static SdlGraphics graphics;
    installGraphicsBackend(&graphics);
}

}  // namespace engine
