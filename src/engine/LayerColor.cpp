/*
 * Fills a rectangle with one colour, kept as the node's own colour and opacity so that later
 * changes to either show on the next draw. The init variants all end in the one that takes a width
 * and height.
 */
#include "engine/LayerColor.h"

#include "engine/Director.h"
#include "engine/DrawContext.h"

namespace lx {

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create() {
    return lx::create<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    auto* layer = new LayerColor();
    return initialized(layer, layer->initWithColor(color));
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return initialized(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The qualified call matters: a plain init() would dispatch to LayerColor::init and come back
    // here without end. It also sets the window size, so setContentSize must follow it.
    if (!Layer::init())
        return false;
    color_ = Color3B(color.r, color.g, color.b);
    opacity_ = color.a;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw(DrawContext& context, const Mat4& transform) {
    Color3B c = getDisplayedColor();
    Color4B color(c, getDisplayedOpacity());
    if (color.a == 0)
        return;
    context.drawRect(nullptr, transform, Rect(Vec2::ZERO, getContentSize()), 0, 0, 1, 1, color);
}

}  // namespace lx
