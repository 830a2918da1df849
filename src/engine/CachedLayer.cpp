#include "engine/CachedLayer.h"

#include <cmath>

#include "engine/Director.h"
#include "engine/DrawContext.h"
#include "engine/DrawList.h"
#include "engine/Renderer.h"
#include "engine/View.h"

namespace lx {

void CachedLayer::setCaching(bool caching) {
    if (caching == caching_) {
        return;
    }
    caching_ = caching;
    picture_ = nullptr;
    pictureValid_ = false;
    noteChange();
}

void CachedLayer::visit(DrawContext& context, const Mat4& parentTransform, bool parentDirty) {
    if (!isVisible()) {
        return;
    }
    if (!caching_ || Director::getInstance()->drawsEveryFrame() || !refreshPicture()) {
        Node::visit(context, parentTransform, parentDirty);
        return;
    }
    const Mat4 transform = parentTransform * getNodeToParentTransform();
    const Size size = getContentSize();
    // The picture's rows run from its bottom up, as an off-screen target keeps them.
    context.drawRect(picture_.get(), transform, Rect(0.0f, 0.0f, size.width, size.height), 0.0f, 1.0f, 1.0f, 0.0f,
                     Color4B(255, 255, 255, getDisplayedOpacity()));
}

bool CachedLayer::refreshPicture() {
    const Size size = getContentSize();
    Director* director = Director::getInstance();
    const Size window = director->getWinSize();
    const View* view = director->getView();
    Renderer* renderer = director->getRenderer();
    if (view == nullptr || renderer == nullptr || size.width <= 0.0f || size.height <= 0.0f || window.width <= 0.0f) {
        return false;
    }
    // Window pixels per point, across: the picture is drawn back at one of its pixels to one of the window's.
    const float scale = view->getFrameSize().width / window.width;
    const int wide = static_cast<int>(std::lround(size.width * scale));
    const int high = static_cast<int>(std::lround(size.height * scale));
    if (wide <= 0 || high <= 0) {
        return false;
    }
    if (!picture_ || picture_->getPixelsWide() != wide || picture_->getPixelsHigh() != high) {
        picture_ = Texture2D::createRenderTarget(wide, high);
        if (!picture_) {
            return false;
        }
        picture_->setContentScale(static_cast<float>(wide) / size.width);
        pictureValid_ = false;
    }
    DrawList pass(picture_.get(), true, Color4B::TRANSPARENT);
    {
        DrawContext passContext(pass, size);
        visitContent(passContext);
    }
    const uint64_t digest = pass.digest();
    if (pictureValid_ && digest == pictureDigest_) {
        return true;
    }
    renderer->draw(pass, {});
    picture_->noteContentChanged();
    pictureDigest_ = digest;
    pictureValid_ = true;
    ++redraws_;
    return true;
}

void CachedLayer::visitContent(DrawContext& context) {
    const Mat4& toPicture = Mat4::IDENTITY;
    visitChildren(context, toPicture, true);
    draw(context, toPicture);
    visitChildren(context, toPicture, false);
}

}  // namespace lx
