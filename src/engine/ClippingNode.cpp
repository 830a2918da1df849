/*
 * Brackets a node's own drawing and its children in a draw list clip whose mask is whatever the
 * stencil draws. A stencil outside the child list gets its lifecycle calls forwarded from here, so
 * the forwarding methods first ask stencilIsSeparate(). visit() emits mask and content in a fixed
 * order.
 */
#include "engine/ClippingNode.h"

#include "engine/DrawContext.h"
#include "engine/DrawList.h"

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
    // Setting the same stencil again must not send it through exit and enter, which would disturb
    // a running mask.
    if (stencil_.get() == stencil)
        return;
    noteChange();
    // The old stencil leaves before the assignment below: afterwards stencilIsSeparate() would
    // judge the new one, and the old one may be gone.
    if (stencilIsSeparate() && running_) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    if (stencilIsSeparate() && running_) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

// The stencil lives as long as this node runs: its actions (a moving mask) run too. A stencil
// that is also one of the children already gets these calls as a child.
bool ClippingNode::stencilIsSeparate() const {
    // False without a stencil, so callers need no null check of their own.
    return stencil_ && stencil_->getParent() != this;
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencilIsSeparate())
        stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencilIsSeparate())
        stencil_->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    // Leaving mirrors entering: the stencil goes first, then this node.
    if (stencilIsSeparate())
        stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencilIsSeparate())
        stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencilIsSeparate())
        stencil_->cleanup();
    Node::cleanup();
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
    DrawList& list = context.list();
    // The early returns lie above this call, so beginClip() is always matched by endClip(). What
    // is drawn before beginClippedContent() forms the mask.
    list.beginClip(alphaThreshold_, inverted_);
    stencil_->visit(context, transform, true);
    list.beginClippedContent();
    visitChildren(context, transform, true);
    draw(context, transform);
    visitChildren(context, transform, false);
    list.endClip();
}

}  // namespace lx
