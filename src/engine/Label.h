#pragma once
// Text drawn with a TrueType font at a point size. Content size = the rasterised text's
// real size (outline and shadow margins included); the bitmap is remade lazily when the
// text or the style changes. The anchor defaults to the middle.
#include <string>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Texture2D.h"

namespace lx {

struct TextImage;
struct TextLayout;
struct TextStyle;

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
    void setFontSize(float points);
    float getFontSize() const { return fontSize_; }
    // The size the text is drawn at: the font size, or smaller where the text would not fit
    // its box or its maximum width.
    float getDrawnFontSize() const;
    // A line (outline and shadow margins left out) never grows wider than this: a longer text is
    // drawn smaller. 0: no limit. A fixed box always limits its text this way, in both directions.
    void setMaxWidth(float width);
    // Whether the text still does not fit at the smallest size it may shrink to, and is cut.
    bool isTextCut() const;
    // The laid-out text's size: its widest line and its lines' height, without the box around
    // it and the outline and shadow margins of the content size.
    Size getTextSize() const;
    void setDimensions(float width, float height);
    void setAlignment(TextHAlignment hAlign);
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    void setHorizontalAlignment(TextHAlignment hAlign);
    // The text's own colour (the node colour multiplies it, like a tint).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // width in points.
    void enableOutline(const Color4B& color, float width);
    // offset in points (y up), blur radius in points.
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2), float blur = 0);
    // BCP 47 code for language-specific glyph forms ("ja", "zh-Hans").
    void setLanguage(const std::string& language);
    int getLineCount() const;

    const Size& getContentSize() const override;
    Rect getBoundingBox() const override;
    void draw(DrawContext& context, const Mat4& transform) override;
    // The rasterised text (null while empty); re-rasterises first when dirty.
    Texture2D* getTexture() const;
    // The style the text is drawn in, at the size it is drawn at: for checks that draw it again.
    TextStyle getDrawnStyle() const;

public:
    Label();

    // Each shrinking step multiplies the size by this; the text never goes below kSmallestShare of it.
    static constexpr float kShrinkStep = 0.94f;
    static constexpr float kSmallestShare = 0.4f;

protected:
    void markDirty() {
        dirty_ = true;
        noteChange();
    }
    // Sets what the text is drawn from, laying it out again only when the value differs.
    template <typename T>
    void restyle(T& property, const T& value) {
        if (!(property == value)) {
            property = value;
            markDirty();
        }
    }
    void updateTexture() const;
    TextStyle textStyle(float fontSize) const;
    bool doesNotFit(const TextImage& image) const;
    // The text laid out at the largest size that fits (kept in drawnFontSize_).
    TextLayout fittingLayout() const;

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
    float maxWidth_ = 0.0f;
    mutable float drawnFontSize_ = 0.0f;
    mutable bool textCut_ = false;
    mutable Size textSize_;
};

}  // namespace lx
