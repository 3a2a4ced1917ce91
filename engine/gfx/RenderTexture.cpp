/*
 * Keeps a picture in a texture and changes it by replacing the texture's whole image. clear fills
 * a copy of that image, while drawNode renders the old picture and then the node tree through an
 * off-screen renderer and reads the result back. saveToFile and draw use whatever image the
 * texture holds at that moment.
 */
#include "engine/gfx/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/GraphicsBackend.h"
#include "engine/svc/FileUtils.h"
#include "engine/svc/Log.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        logWarning("render texture: no picture of %d x %d points", width, height);
        return nullptr;
    }
    // The image is sized in pixels and the node in points: at two pixels per point, 100 x 50
    // points give a 200 x 100 image.
    const int s = static_cast<int>(Texture::kContentScale);
    RenderTexture* rt = makeAutoreleased<RenderTexture>();
    rt->texture_ = Texture::create(Image(width * s, height * s));
    rt->setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    rt->setAnchorPoint(Vec2(0.5f, 0.5f));
    return rt;
}

void RenderTexture::clear(const Color4F& color) {
    Image image = texture_->getImage();
    const auto channel = [](float v) {
        // Clamping comes before the narrowing cast, which would otherwise wrap: 2.0 would become
        // 510 and be stored as 254. Within range, 0.5 gives 127.5 and rounds to 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    const std::uint8_t px[4] = {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) std::copy(px, px + 4, &image.rgba[i]);
    texture_->setImage(std::move(image));
}

void RenderTexture::drawNode(Node* root) {
    if (!root) return;
    const Image& current = texture_->getImage();
    auto renderer = graphicsBackend().createOffscreen(current.width, current.height);
    if (!renderer) return;
    // Start from the picture as it is, so that drawing adds to it.
    const Size size = texture_->getContentSize();
    renderer->drawTexture(*texture_, Rect(0, 0, current.width, current.height), false, Affine::identity(),
                          Rect(Vec2(), size), false, false, Color4F(), BlendMode::None);
    root->visit(*renderer, Affine::identity());
    renderer->endFrame();
    // The texture is replaced only if pixels come back, so a failed read keeps the previous
    // picture.
    if (auto pixels = renderer->readPixels()) texture_->setImage(std::move(*pixels));
}

bool RenderTexture::saveToFile(const std::string& fileName, SaveCallback callback) {
    const std::string path = !fileName.empty() && fileName.front() == '/'
                                 ? fileName
                                 : FileUtils::instance().getWritablePath() + fileName;
    if (!savePng(texture_->getImage(), path)) {
        logWarning("render texture: cannot save %s", path.c_str());
        return false;
    }
    // Runs before this method returns, not at some later time.
    if (callback) callback(this, path);
    return true;
}

void RenderTexture::draw(Renderer& renderer, const Affine& toWorld, const Color4B& displayed) {
    const Image& image = texture_->getImage();
    renderer.drawTexture(*texture_, Rect(0, 0, image.width, image.height), false, toWorld,
                         Rect(Vec2(), getContentSize()), false, false, Color4F(displayed), BlendMode::Alpha);
}

}  // namespace engine
