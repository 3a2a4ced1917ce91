/*
 * Holds the installed graphics backend behind one atomic pointer and sends the picture functions
 * through it. With nothing installed, graphicsBackend() answers with a null object, so callers get
 * empty results and need no null test. The pointer is borrowed, and nothing here deletes it.
 */
#include "engine/gfx/GraphicsBackend.h"

#include <atomic>

#include "engine/svc/Log.h"

namespace engine {
namespace {

class NullGraphics : public GraphicsBackend {
public:
    std::optional<Image> loadImageFile(const std::string& path) override {
        warn();
        logWarning("image: no picture backend to read %s", path.c_str());
        return std::nullopt;
    }
    std::optional<Image> decodeImage(const std::string&) override {
        warn();
        return std::nullopt;
    }
    bool savePng(const Image&, const std::string& path) override {
        warn();
        logWarning("image: no picture backend to write %s", path.c_str());
        return false;
    }
    int lineHeight(const FontFace&, int) override {
        warn();
        return 0;
    }
    int measure(const FontFace&, int, const std::string&) override { return 0; }
    std::optional<Image> renderLine(const FontFace&, int, const std::string&) override {
        return std::nullopt;
    }
    std::unique_ptr<PixelRenderer> createOffscreen(int, int) override {
        warn();
        return nullptr;
    }

private:
    // The exchange returns the earlier value, so of several threads arriving together one logs and
    // the rest stay quiet.
    void warn() {
        if (!warned_.exchange(true))
            logWarning("graphics: no backend installed; nothing is decoded or drawn");
    }
    std::atomic<bool> warned_{false};
};

NullGraphics& nullGraphics() {
    static NullGraphics graphics;
    return graphics;
}

// Created on first use, so an install made from a static initialiser in another source file still
// finds it ready.
std::atomic<GraphicsBackend*>& installed() {
    static std::atomic<GraphicsBackend*> backend{nullptr};
    return backend;
}

}  // namespace

void installGraphicsBackend(GraphicsBackend* backend) {
    installed().store(backend);
}

GraphicsBackend& graphicsBackend() {
    // Read once into a local: the test and the use then agree even if another thread installs a
    // backend in between.
    GraphicsBackend* backend = installed().load();
    return backend ? *backend : nullGraphics();
}

std::optional<Image> loadImageFile(const std::string& path) {
    return graphicsBackend().loadImageFile(path);
}

std::optional<Image> decodeImage(const std::string& bytes) {
    return graphicsBackend().decodeImage(bytes);
}

bool savePng(const Image& image, const std::string& path) {
    return graphicsBackend().savePng(image, path);
}

}  // namespace engine
