// Shared set-up of the graphics tests: a temporary resource folder that the file search uses, pictures
// written into it, and an off-screen renderer to look at drawn pixels.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/SdlRenderer.h"
#include "engine/gfx/GraphicsBackend.h"
#include "engine/gfx/SpriteFrameCache.h"
#include "engine/gfx/TextureCache.h"
#include "engine/svc/FileUtils.h"
#include "tests/support/TempDir.h"

namespace gfxtest {

using Rgba = std::array<std::uint8_t, 4>;

inline engine::Image solidImage(int w, int h, Rgba color) {
    engine::Image image(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) std::copy(color.begin(), color.end(), image.pixel(x, y));
    return image;
}

// Nothing is clipped here, so the caller keeps the rectangle inside the image. Rows count down
// from the top, as in the picture file.
inline void fillRect(engine::Image& image, int x0, int y0, int w, int h, Rgba color) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) std::copy(color.begin(), color.end(), image.pixel(x, y));
}

inline Rgba at(const engine::Image& image, int x, int y) {
    const std::uint8_t* p = image.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

// The caches and the file search are shared by the whole process, and tests reuse names such as
// "parts.plist". Both are therefore set up afresh around each test, or one test could be served
// the pictures of another.
class GfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_.emplace("birds-gfx");
        dir_ = scratch_->path();
        // "particle" is on the search path too but is not made here; a test that writes there
        // creates it first.
        std::filesystem::create_directories(dir_ / "hd");
        engine::FileUtils& files = engine::FileUtils::instance();
        files.setSearchRoots({dir_.string()});
        files.setSearchPaths({"hd", "particle"});
        files.setWritablePath((dir_ / "data").string());
        files.createDirectory((dir_ / "data").string());
        engine::TextureCache::instance().removeAllTextures();
        engine::SpriteFrameCache::instance().removeSpriteFrames();
    }
    void TearDown() override {
        engine::TextureCache::instance().removeAllTextures();
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        // Goes last, after the caches have dropped what was loaded from the folder.
        scratch_.reset();
    }

    std::string path(const std::string& relative) const { return (dir_ / relative).string(); }
    void writeImage(const std::string& relative, const engine::Image& image) const {
        // ASSERT leaves only this helper, not the calling test, which runs on with the failure
        // recorded.
        ASSERT_TRUE(engine::savePng(image, path(relative)));
    }
    void writeText(const std::string& relative, const std::string& text) const {
        // Binary mode writes the bytes unchanged on every platform. The stream does not create
        // folders, so the parent must exist.
        std::ofstream(path(relative), std::ios::binary) << text;
    }
    // An off-screen target showing `w` x `h` points at two pixels per point.
    static std::unique_ptr<engine::SdlRenderer> offscreen(int w, int h) {
        auto r = engine::SdlRenderer::createOffscreen(w * 2, h * 2);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_NE(r, nullptr);
        return r;
    }

    std::optional<TempDir> scratch_;
    std::filesystem::path dir_;
};

}  // namespace gfxtest
