// What drawing needs from the platform: pictures read, decoded and written, lines of text drawn, and
// off-screen targets. The backend installs its implementation; until then a null one answers (no
// pictures, no text, no targets) and logs one warning. Install on the main thread before drawing; the
// picture operations may then be called from any thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Renderer.h"
#include "engine/gfx/FontLocator.h"
#include "engine/gfx/Image.h"

namespace engine {

// A renderer whose pixels can be read back (render textures, screenshots).
class PixelRenderer : public Renderer {
public:
    // The pixels drawn so far.
    virtual std::optional<Image> readPixels() = 0;
};

class GraphicsBackend {
public:
    virtual ~GraphicsBackend() = default;

    // nullopt and one log line on failure.
    virtual std::optional<Image> loadImageFile(const std::string& path) = 0;
    virtual std::optional<Image> decodeImage(const std::string& bytes) = 0;
    // Never leaves half a file under `path`.
    virtual bool savePng(const Image& image, const std::string& path) = 0;

    // Height of one line in pixels at that pixel size; 0 when the font cannot be opened.
    virtual int lineHeight(const FontFace& face, int pixelSize) = 0;
    // Advance width of the text in pixels.
    virtual int measure(const FontFace& face, int pixelSize, const std::string& utf8) = 0;
    // White glyphs whose alpha is the coverage; nullopt for an empty line.
    virtual std::optional<Image> renderLine(const FontFace& face, int pixelSize, const std::string& utf8) = 0;

    // A transparent target of that many pixels showing half as many points; nullptr when none can be made.
    virtual std::unique_ptr<PixelRenderer> createOffscreen(int pixelWidth, int pixelHeight) = 0;
};

// Not owned; it must outlive all drawing. nullptr puts the null one back.
void installGraphicsBackend(GraphicsBackend* backend);
GraphicsBackend& graphicsBackend();

// The picture operations of the installed backend.
std::optional<Image> loadImageFile(const std::string& path);
std::optional<Image> decodeImage(const std::string& bytes);
bool savePng(const Image& image, const std::string& path);

}  // namespace engine
