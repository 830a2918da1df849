/*
 * Records drawing into a texture in passes and shows that texture through a child sprite. Starting
 * a pass creates a draw list aimed at the texture and a context that fills it; visited nodes add
 * to the list, and end() hands it to the director's renderer. A non-null context_ means a pass is
 * open, and the other methods test it to decide whether to start, join or skip one.
 */
#include "engine/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/DrawContext.h"
#include "engine/Log.h"
#include "engine/Renderer.h"

namespace lx {

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() = default;

RenderTexture* RenderTexture::create(int width, int height) {
    auto* node = new RenderTexture();
    return initialized(node, node->initWithSize(width, height));
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init() || width <= 0 || height <= 0) {
        log("RenderTexture: bad size %dx%d", width, height);
        return false;
    }
    float scale = Director::getInstance()->getContentScaleFactor();
    // Points to pixels: 101 points at scale 1.5 are 151.5, rounded to 152. The max below keeps a
    // very small scale from giving a side of 0 pixels.
    int pw = static_cast<int>(std::lround(width * scale)), ph = static_cast<int>(std::lround(height * scale));
    Texture2D* texture = Texture2D::createRenderTarget(std::max(1, pw), std::max(1, ph));
    if (!texture)
        return false;
    texture_ = texture;
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    sprite_ = Sprite::createWithTexture(texture);
    sprite_->setFlippedY(true);
    sprite_->setAnchorPoint(Vec2::ZERO);
    addChild(sprite_);
    return true;
}

void RenderTexture::begin() {
    startPass(false, Color4B::TRANSPARENT);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    // Clamped first so that the cast cannot wrap: 1.2 gives 255, and 0.5 gives 127.5, rounded to
    // 128.
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    startPass(true, Color4B(byte(r), byte(g), byte(b), byte(a)));
}

void RenderTexture::startPass(bool clear, const Color4B& clearColor) {
    // With a pass already open a second begin changes nothing, so its clear colour is ignored.
    // With no renderer context_ stays null, which turns end() and visitNode() into no-ops.
    if (!Director::getInstance()->getRenderer() || context_)
        return;
    pass_ = std::make_unique<DrawList>(texture_.get(), clear, clearColor);
    context_ = std::make_unique<DrawContext>(*pass_, texture_->getContentSize());
}

void RenderTexture::end() {
    if (!context_)
        return;
    if (Renderer* renderer = Director::getInstance()->getRenderer())
        renderer->draw(*pass_, {});
    // The context was built on *pass_, so it goes before the list. Resetting both lets the next
    // begin start a new pass.
    context_.reset();
    pass_.reset();
    // New pixels in the texture: whatever shows it must be drawn again.
    texture_->noteContentChanged();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    // A pass with no nodes in it: only the clear reaches the texture.
    end();
}

void RenderTexture::visitNode(Node* node) {
    if (!node)
        return;
    // Inside a caller's begin/end the node joins that pass and the caller ends it; otherwise this
    // call opens and closes its own, without clearing what the texture holds.
    bool own = !context_;
    if (own)
        begin();
    if (!context_)
        return;
    // The node's parent chain places it; in the texture, world space is the texture's space.
    Mat4 parent = node->getParent() ? node->getParent()->getNodeToWorldTransform() : Mat4::IDENTITY;
    node->visit(*context_, parent, true);
    if (own)
        end();
}

Image RenderTexture::newImage() const {
    Image image;
    if (!texture_ || !texture_->hasPixels())
        return image;
    int w = texture_->getPixelsWide(), h = texture_->getPixelsHigh();
    image = Image(w, h);
    const std::vector<uint8_t>& src = texture_->getPixels();
    std::vector<uint8_t>& dst = image.data();
    size_t row = static_cast<size_t>(w) * 4;
    // Stored bottom row first: turn it upright.
    for (int y = 0; y < h; ++y) {
        // Row y comes from source row h - 1 - y: with h = 4, row 0 copies source row 3, the bytes
        // from row * 3 up to row * 4.
        std::copy(src.begin() + static_cast<long>(row * static_cast<size_t>(h - 1 - y)),
                  src.begin() + static_cast<long>(row * static_cast<size_t>(h - y)),
                  dst.begin() + static_cast<long>(row * static_cast<size_t>(y)));
    }
    return image;
}

}  // namespace lx
