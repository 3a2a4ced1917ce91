// Text in a system font. "Helvetica" and "Helvetica-Bold" (any case) draw with the Japanese face.
// Glyphs are drawn at two pixels per point, when the label is first drawn; its size is known at once.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/gfx/FontLocator.h"
#include "engine/gfx/Texture.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    // `dimensions.width` > 0 wraps the text to that width; `dimensions.height` > 0 fixes the height.
    // The anchor is the middle.
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::Left,
                                       TextVAlignment vAlignment = TextVAlignment::Top);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return fontName_; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }
    // Multiplied with the node colour and opacity.
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    void setVerticalAlignment(TextVAlignment alignment);
    void setAlignment(TextHAlignment alignment) { setHorizontalAlignment(alignment); }

    // The lines after breaking at "\n" and wrapping.
    const std::vector<std::string>& getLines() const { return lines_; }
    int getStringNumLines() const { return static_cast<int>(lines_.size()); }

    void draw(Renderer& renderer, const Affine& toWorld, const Color4B& displayed) override;
    void describeState(NodeState& state) const override;

protected:
    Label() = default;
    template <class T, class... Args>
    friend T* makeAutoreleased(Args&&... args);

private:
    void layout();
    void rasterize();
    int pixelSize() const;

    std::string text_;
    std::string fontName_ = "Helvetica";
    FontFace face_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::Left;
    TextVAlignment vAlignment_ = TextVAlignment::Top;
    Color4B textColor_ = Color4B::WHITE;

    std::vector<std::string> lines_;
    std::vector<int> lineWidths_;
    int lineHeight_ = 0;
    RefPtr<Texture> glyphs_;
    bool glyphsDirty_ = true;
};

}  // namespace engine
