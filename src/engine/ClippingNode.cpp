#include "engine/ClippingNode.h"

#include "engine/DrawContext.h"
#include "engine/Renderer.h"

namespace lx {

ClippingNode::ClippingNode() = default;

ClippingNode::~ClippingNode() = default;

ClippingNode* ClippingNode::create() {
    return lx::create<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    return initialized(node, node->init(stencil));
}

bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init())
        return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil_.get() == stencil)
        return;
    if (stencil_ && running_) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    if (stencil_ && running_) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

// The stencil lives as long as this node runs: its actions (a moving mask) run too.
void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_)
        stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_)
        stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (stencil_)
        stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_)
        stencil_->onExit();
    Node::onExit();
}

void ClippingNode::visit(DrawContext& context, const Mat4& parentTransform, bool parentDirty) {
    if (!visible_)
        return;
    if (!stencil_) {
        // No stencil: nothing passes (an inverted clip shows everything).
        if (inverted_)
            Node::visit(context, parentTransform, parentDirty);
        return;
    }
    Mat4 transform = parentTransform * getNodeToParentTransform();
    Renderer& renderer = context.renderer();
    renderer.beginClip(alphaThreshold_, inverted_);
    stencil_->visit(context, transform, true);
    renderer.beginClippedContent();
    visitChildren(context, transform, true);
    draw(context, transform);
    visitChildren(context, transform, false);
    renderer.endClip();
}

}  // namespace lx
