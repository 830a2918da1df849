#pragma once
// Text drawn with a TrueType font at a point size. Content size = the rasterised text's
// real size (outline and shadow margins included); the bitmap is remade lazily when the
// text or the style changes. The anchor defaults to the middle.
#include <string>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

namespace lx {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    // fontFile resolved through the search folders; a missing font logs "Label: font not found: NAME"
    // and the label stays empty (size 0). dimensions > 0 in width wraps; > 0 in height fixes the box.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* create();
    bool init() override;
    bool initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontFile(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float points);
    float getFontSize() const { return fontSize_; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setAlignment(TextHAlignment hAlign);
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    void setHorizontalAlignment(TextHAlignment hAlign);
    void setVerticalAlignment(TextVAlignment vAlign);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }
    // The text's own colour (the node colour multiplies it, like a tint).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // width in points.
    void enableOutline(const Color4B& color, float width);
    // offset in points (y up), blur radius in points.
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2), float blur = 0);
    void disableEffects();
    // BCP 47 code for language-specific glyph forms ("ja", "zh-Hans").
    void setLanguage(const std::string& language);
    int getLineCount() const;

    const Size& getContentSize() const override;
    Rect getBoundingBox() const override;
    void draw(DrawContext& context, const Mat4& transform) override;
    // The rasterised text (null while empty); re-rasterises first when dirty.
    Texture2D* getTexture() const;

public:
    Label();

protected:
    void markDirty() {
        dirty_ = true;
        noteChange();
    }
    void updateTexture() const;

    std::string text_;
    std::string fontFile_;
    std::string fontPath_;
    std::string language_;
    float fontSize_ = 24.0f;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B::WHITE;
    float outlineWidth_ = 0.0f;
    Color4B outlineColor_ = Color4B::BLACK;
    bool shadow_ = false;
    Color4B shadowColor_;
    Size shadowOffset_;
    float shadowBlur_ = 0.0f;

    mutable bool dirty_ = true;
    mutable RefPtr<Texture2D> texture_;
    mutable int lineCount_ = 0;
};

}  // namespace lx
