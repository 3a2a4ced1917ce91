/*
 * Breaks text into lines, works out the node's size and draws the lines into one white texture
 * that is tinted when shown. Changes to text, font, size or dimensions run layout() at once, so
 * the content size is up to date on return. The pixels wait for the next draw(), which calls
 * rasterize() when glyphsDirty_ is set; alignment changes set just that flag.
 */
#include "engine/gfx/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Renderer.h"
#include "engine/gfx/GraphicsBackend.h"
#include "engine/gfx/TextLayout.h"

namespace engine {

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    Label* label = makeAutoreleased<Label>();
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->text_ = text;
    label->fontName_ = font;
    label->face_ = locateFont(font);
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlignment_ = hAlignment;
    label->vAlignment_ = vAlignment;
    label->layout();
    return label;
}

// Rounded to whole pixels and kept at 1 or more; at two pixels per point, a size of 12 gives 24.
int Label::pixelSize() const {
    return std::max(1, static_cast<int>(std::lround(fontSize_ * Texture::kContentScale)));
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    layout();
}

void Label::setSystemFontName(const std::string& font) {
    fontName_ = font;
    face_ = locateFont(font);
    layout();
}

void Label::setSystemFontSize(float size) {
    fontSize_ = size;
    layout();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width, height);
    layout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    hAlignment_ = alignment;
    glyphsDirty_ = true;
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    vAlignment_ = alignment;
    glyphsDirty_ = true;
}

void Label::layout() {
    GraphicsBackend& fonts = graphicsBackend();
    const int px = pixelSize();
    const auto measure = [&](const std::string& s) {
        return static_cast<float>(fonts.measure(face_, px, s));
    };
    // The wrap width is turned into pixels because measure answers in pixels. Empty text gives no
    // lines, and so a height of zero unless the dimensions fix one.
    lines_ = text_.empty() ? std::vector<std::string>{}
                           : breakLines(text_, dimensions_.width * Texture::kContentScale, measure);
    lineHeight_ = fonts.lineHeight(face_, px);
    lineWidths_.clear();
    int widest = 0;
    for (const std::string& line : lines_) {
        lineWidths_.push_back(fonts.measure(face_, px, line));
        widest = std::max(widest, lineWidths_.back());
    }
    const float s = Texture::kContentScale;
    const float width = dimensions_.width > 0 ? dimensions_.width : widest / s;
    const float height = dimensions_.height > 0 ? dimensions_.height : lines_.size() * lineHeight_ / s;
    setContentSize(Size(width, height));
    glyphsDirty_ = true;
}

void Label::rasterize() {
    // Cleared before the early return below, so an empty label is not rasterized again on each
    // draw.
    glyphsDirty_ = false;
    glyphs_ = RefPtr<Texture>();
    const Size& size = getContentSize();
    const int w = static_cast<int>(std::ceil(size.width * Texture::kContentScale));
    const int h = static_cast<int>(std::ceil(size.height * Texture::kContentScale));
    if (lines_.empty() || w <= 0 || h <= 0) return;
    Image canvas(w, h);
    const int textHeight = static_cast<int>(lines_.size()) * lineHeight_;
    int top = 0;
    // Text taller than the box makes `top` negative: a box of 100 pixels and text of 140 give -20,
    // and the row test below cuts both ends.
    if (vAlignment_ == TextVAlignment::Center) top = (h - textHeight) / 2;
    if (vAlignment_ == TextVAlignment::Bottom) top = h - textHeight;
    GraphicsBackend& fonts = graphicsBackend();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        auto line = fonts.renderLine(face_, pixelSize(), lines_[i]);
        // A line without glyphs is skipped but still takes up its height, because y0 follows from
        // the index.
        if (!line) continue;
        int left = 0;
        if (hAlignment_ == TextHAlignment::Center) left = (w - line->width) / 2;
        if (hAlignment_ == TextHAlignment::Right) left = w - line->width;
        const int y0 = top + static_cast<int>(i) * lineHeight_;
        for (int y = 0; y < line->height; ++y) {
            if (y0 + y < 0 || y0 + y >= h) continue;
            for (int x = 0; x < line->width; ++x) {
                if (left + x < 0 || left + x >= w) continue;
                std::uint8_t* dst = canvas.pixel(left + x, y0 + y);
                const std::uint8_t* src = line->pixel(x, y);
                dst[0] = dst[1] = dst[2] = 255;
                // The larger alpha is kept, so where a line's picture reaches into its neighbour,
                // transparent pixels do not wipe out glyphs already drawn.
                dst[3] = std::max(dst[3], src[3]);
            }
        }
    }
    glyphs_ = Texture::create(std::move(canvas));
}

void Label::draw(Renderer& renderer, const Affine& toWorld, const Color4B& displayed) {
    if (glyphsDirty_) rasterize();
    if (!glyphs_) return;
    // 65025 is 255 times 255, which brings the product of two byte channels into 0 to 1: 255 and
    // 128 give about 0.502.
    const Color4F color(displayed.r * textColor_.r / 65025.0f, displayed.g * textColor_.g / 65025.0f,
                        displayed.b * textColor_.b / 65025.0f, displayed.a * textColor_.a / 65025.0f);
    const Rect source(0, 0, glyphs_->getPixelsWide(), glyphs_->getPixelsHigh());
    renderer.drawTexture(*glyphs_, source, false, toWorld, Rect(Vec2(), glyphs_->getContentSize()), false,
                         false, color, BlendMode::Alpha);
}

void Label::describeState(NodeState& state) const {
    Node::describeState(state);
    state.text = text_;
}

}  // namespace engine
