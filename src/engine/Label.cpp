/*
 * Turns a string and its style into a bitmap once, on demand, and draws that bitmap as a textured
 * rectangle. Setters only store values and mark the label dirty; the getters that depend on the
 * layout, and draw(), first go through updateTexture(), which lays the text out, shrinks it if
 * needed, rasterises it and stores the measures. The mutable fields are therefore stale while
 * dirty_ is set, and new code should read them through the getters or after updateTexture(). The
 * text, outline and shadow colours are baked into the bitmap, while the node's colour and opacity
 * are applied at draw time and need no new bitmap.
 */
#include "engine/Label.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/DrawContext.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/text/TextRasterizer.h"

namespace lx {

namespace {

// The text is drawn at the screen's density, whatever its size in design points.
float pixelsPerPoint() {
    return Director::getInstance()->getContentScaleFactor();
}

TextColor toTextColor(const Color4B& c) {
    return TextColor{c.r, c.g, c.b, c.a};
}

// The rasteriser's complaints go to our log.
void routeTextLog() {
    // The static's initialiser installs the sink on the first call only. The line is passed as an
    // argument to "%s", so a percent sign in it is not read as a format.
    static bool routed = [] {
        TextRasterizer::setLogSink([](const std::string& line) { log("%s", line.c_str()); });
        return true;
    }();
    (void)routed;
}

}  // namespace

Label::Label() {
    anchor_ = Vec2(0.5f, 0.5f);
}

Label* Label::create() {
    return lx::create<Label>();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* label = new Label();
    return initialized(label, label->initWithTTF(text, fontFile, fontSize, dimensions, hAlign, vAlign));
}

bool Label::init() {
    return Node::init();
}

bool Label::initWithTTF(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                        TextHAlignment hAlign, TextVAlignment vAlign) {
    // Calls Node's version directly, since the virtual init() sets up a label without text.
    if (!Node::init())
        return false;
    text_ = text;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    // Comes last because it also resolves the path and marks the label dirty, which covers the
    // plain assignments above.
    setFontFile(fontFile);
    return true;
}

void Label::setString(const std::string& text) {
    restyle(text_, text);
}

void Label::setFontFile(const std::string& fontFile) {
    fontFile_ = fontFile;
    // The path is resolved here, once per call, and not at drawing time. An empty result keeps
    // updateTexture() from rasterising anything; an empty font name gives no log line.
    fontPath_ = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (fontPath_.empty() && !fontFile.empty())
        log("Label: font not found: %s", fontFile.c_str());
    markDirty();
}

void Label::setFontSize(float points) {
    restyle(fontSize_, points);
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width, height);
    markDirty();
}

void Label::setAlignment(TextHAlignment hAlign) {
    setHorizontalAlignment(hAlign);
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    markDirty();
}

void Label::setHorizontalAlignment(TextHAlignment hAlign) {
    hAlign_ = hAlign;
    markDirty();
}

void Label::setTextColor(const Color4B& color) {
    restyle(textColor_, color);
}

void Label::enableOutline(const Color4B& color, float width) {
    outlineColor_ = color;
    outlineWidth_ = width;
    markDirty();
}

void Label::enableShadow(const Color4B& color, const Size& offset, float blur) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blur;
    markDirty();
}

void Label::setLanguage(const std::string& language) {
    language_ = language;
    markDirty();
}

int Label::getLineCount() const {
    updateTexture();
    return lineCount_;
}

TextStyle Label::getDrawnStyle() const {
    // Asking for the drawn size first forces any pending layout, so the style carries the shrunken
    // size and not the nominal one.
    return textStyle(getDrawnFontSize());
}

// Takes the size as a parameter so that fittingLayout() can try several sizes without touching
// fontSize_. Outline width, shadow offset and blur stay at their set values however far the text
// shrinks. maxWidth_ is not part of the style: it never wraps a line, it only makes doesNotFit()
// ask for a smaller size.
TextStyle Label::textStyle(float fontSize) const {
    TextStyle style;
    style.fontPath = fontPath_;
    style.fontSize = fontSize;
    style.pixelsPerPoint = pixelsPerPoint();
    style.color = toTextColor(textColor_);
    style.hAlign = hAlign_ == TextHAlignment::LEFT     ? TextHAlign::Left
                   : hAlign_ == TextHAlignment::CENTER ? TextHAlign::Center
                                                       : TextHAlign::Right;
    style.vAlign = vAlign_ == TextVAlignment::TOP      ? TextVAlign::Top
                   : vAlign_ == TextVAlignment::CENTER ? TextVAlign::Center
                                                       : TextVAlign::Bottom;
    style.boxWidth = dimensions_.width;
    style.boxHeight = dimensions_.height;
    style.outlineWidth = outlineWidth_;
    style.outlineColor = toTextColor(outlineColor_);
    style.shadow = shadow_;
    style.shadowColor = toTextColor(shadowColor_);
    style.shadowOffsetX = shadowOffset_.width;
    style.shadowOffsetY = shadowOffset_.height;
    style.shadowBlur = shadowBlur_;
    style.language = language_;
    return style;
}

bool Label::doesNotFit(const TextImage& image) const {
    // The 0.01 point of slack keeps float rounding in the measured width from triggering a
    // needless shrink. A maxWidth_ of 0 or less turns the width test off.
    return image.overflows || (maxWidth_ > 0.0f && image.textWidth > maxWidth_ + 0.01f);
}

// A translation longer than its place is drawn smaller rather than cut: the size steps down
// until the text fits its box and its widest line, but no further than kSmallestShare. The
// layout that fits is the one drawn, so a text that fits at once is laid out once.
TextLayout Label::fittingLayout() const {
    drawnFontSize_ = fontSize_;
    TextLayout layout = TextRasterizer::layOut(text_, textStyle(drawnFontSize_));
    while (doesNotFit(layout.measures)) {
        // At size 24 the tries run 24, 22.56, 21.21 and so on. The floor is 24 * 0.4 = 9.6, so the
        // last size tried is about 10.09, after 14 steps; the next would be 9.48, and the loop
        // stops with the text still too large.
        const float smaller = drawnFontSize_ * kShrinkStep;
        if (smaller < fontSize_ * kSmallestShare) {
            break;
        }
        drawnFontSize_ = smaller;
        layout = TextRasterizer::layOut(text_, textStyle(drawnFontSize_));
    }
    return layout;
}

void Label::updateTexture() const {
    if (!dirty_)
        return;
    dirty_ = false;
    // Every result is reset first, so a label whose text or font has gone keeps no old bitmap,
    // line count or cut flag. Its content size then falls back to the requested dimensions.
    texture_ = nullptr;
    lineCount_ = 0;
    textCut_ = false;
    drawnFontSize_ = fontSize_;
    textSize_ = Size::ZERO;
    Size size = dimensions_;
    if (!fontPath_.empty() && !text_.empty()) {
        routeTextLog();
        const TextImage image = TextRasterizer::draw(fittingLayout());
        if (image.ok && image.width > 0 && image.height > 0) {
            Texture2D* texture = Texture2D::createWithData(image.rgba.data(), image.width, image.height);
            if (texture) {
                texture->setContentScale(pixelsPerPoint());
                texture_ = texture;
            }
            // The measures are taken even if no texture could be made, so layout code still sees
            // the text's size; draw() then simply skips the label.
            size = Size(image.contentWidth, image.contentHeight);
            textSize_ = Size(image.textWidth, image.textHeight);
            lineCount_ = image.lineCount;
            // True here means that even the last size tried did not fit, because fittingLayout()
            // stops earlier as soon as one does.
            textCut_ = doesNotFit(image);
        }
    }
    // Content size follows the text; the const cast is the lazy cache's, not a state change seen by callers.
    const_cast<Label*>(this)->contentSize_ = size;
}

Size Label::getTextSize() const {
    updateTexture();
    return textSize_;
}

float Label::getDrawnFontSize() const {
    updateTexture();
    return drawnFontSize_;
}

bool Label::isTextCut() const {
    updateTexture();
    return textCut_;
}

void Label::setMaxWidth(float width) {
    restyle(maxWidth_, width);
}

const Size& Label::getContentSize() const {
    updateTexture();
    return contentSize_;
}

Rect Label::getBoundingBox() const {
    // Node's version knows nothing of the lazy bitmap, so the content size is brought up to date
    // before it runs.
    updateTexture();
    return Node::getBoundingBox();
}

Texture2D* Label::getTexture() const {
    updateTexture();
    return texture_.get();
}

void Label::draw(DrawContext& context, const Mat4& transform) {
    updateTexture();
    if (!texture_)
        return;
    uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0)
        return;
    Color3B c = getDisplayedColor();
    Size size = texture_->getContentSize();
    // The bitmap's box is the content box; a fixed box larger than the bitmap centres it.
    Rect quad((contentSize_.width - size.width) * 0.5f, (contentSize_.height - size.height) * 0.5f, size.width,
              size.height);
    context.drawRect(texture_.get(), transform, quad, 0, 0, 1, 1, Color4B(c, opacity));
}

}  // namespace lx
