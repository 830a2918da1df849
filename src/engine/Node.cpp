/*
 * Keeps the scene tree: each node holds references to its children in drawing order and a plain
 * back pointer to its parent. Adding a child to a running node enters it at once, otherwise it
 * enters along with its parent; removal runs the exit calls, then the optional cleanup, then drops
 * the reference. Transforms, visibility, opacity and colour are worked out by walking up the
 * parents, while drawing passes the finished transform down. Actions, timed callbacks and event
 * listeners live in the director's managers, filed under the node as target, so the destructor
 * must clear them there.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/DrawContext.h"
#include "engine/DrawList.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/Touch.h"

namespace lx {

namespace {

// One counter serves all parents, so a node added or reordered later gets a higher number than its
// siblings.
unsigned int nextOrderOfArrival() {
    static unsigned int counter = 0;
    return ++counter;
}

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Compares z order first, then arrival, so siblings with equal z keep the order in which they were
// added. The insertion search needs children_ sorted by exactly this rule.
bool drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder())
        return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child may outlive this node when someone else holds a reference, so its back pointer is
    // cleared before the release. No exit calls are made here.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    Director* director = Director::getInstance();
    // The managers file their entries under this address; an entry left behind would point at a
    // dead node.
    director->getActionManager()->removeAllActionsFromTarget(this);
    director->getScheduler()->unscheduleAllForTarget(this);
    director->getEventDispatcher()->removeEventListenersForTarget(this);
}

Node* Node::create() {
    return lx::create<Node>();
}

bool Node::init() {
    return true;
}

// --- hierarchy ---

void Node::insertInDrawOrder(Node* child, int localZOrder) {
    // Both sort keys must be set before the search, which compares the child by them. With
    // siblings at z 0, 0 and 5, a new child at z 0 lands third: after its equals, because its
    // arrival number is the highest, and before the 5.
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    children_.insert(std::upper_bound(children_.begin(), children_.end(), child, drawsBefore), child);
    noteChange();
}

void Node::addChild(Node* child) {
    // The shorter forms keep the z order and tag the child already has. A null child gets
    // placeholder values here and is turned away in the tag overload, where all the forms end up.
    addChild(child, child ? child->localZOrder_ : 0, child ? child->tag_ : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    assert(child && "addChild(nullptr)");
    assert(!child->parent_ && "child already has a parent");
    // The asserts disappear in builds with NDEBUG; there a null child, one that already has a
    // parent, or the node itself is ignored.
    if (!child || child->parent_ || child == this)
        return;
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertInDrawOrder(child, localZOrder);
    // Comes last, so the child's enter calls already see its parent and its place in the list. In
    // a parent that isn't running the child waits for the parent's own onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child)
        child->setName(name);
    addChild(child, localZOrder, child ? child->tag_ : INVALID_TAG);
}

void Node::removeChild(Node* child, bool cleanup) {
    // The search compares pointers only, so null or a node that isn't a direct child is ignored.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;
    noteChange();
    // The exit calls run while parent_ is still set, so overrides can still reach the parent and
    // the scene.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child keeps its actions and scheduled callbacks, which suits a node that
    // will be added again.
    if (cleanup)
        child->cleanup();
    // The exit calls may have changed the list.
    it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end())
        children_.erase(it);
    child->parent_ = nullptr;
    // May free the child, so nothing may touch it after this.
    child->release();
}

void Node::removeAllChildren() {
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Loops over a copy because removeChild erases from children_ on each pass.
    std::vector<Node*> copy = children_;
    for (Node* child : copy)
        removeChild(child, cleanup);
}

void Node::removeFromParent() {
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // The parent's reference may be the last one, so the caller must hold its own to use this node
    // afterwards.
    if (parent_)
        parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children only and, when several share the tag, returns the first in drawing
    // order.
    for (Node* child : children_) {
        if (child->tag_ == tag)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name)
            return child;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_)
        node = node->parent_;
    // The topmost node need not be a Scene: for a detached tree the cast gives null.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::reorderChild(Node* child, int localZOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end())
        return;
    // Taken out before its keys change, since a changed key in place would break the sorting the
    // insertion relies on. Setting the same z again still gives a new arrival number, so the child
    // moves in front of its equals.
    children_.erase(it);
    insertInDrawOrder(child, localZOrder);
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        localZOrder_ = z;
    }
}

std::vector<Node*> Node::getChildrenInDrawOrder() const {
    // Already sorted, as insertion keeps the order. Callers get a copy and may add or remove
    // children while looping over it.
    return children_;
}

// --- geometry ---

void Node::setPosition(const Vec2& position) {
    change(position_, position);
}

void Node::setPositionZ(float z) {
    change(positionZ_, z);
}

void Node::setAnchorPoint(const Vec2& anchor) {
    change(anchor_, anchor);
}

Vec2 Node::getAnchorPointInPoints() const {
    const Size& size = getContentSize();
    return {anchor_.x * size.width, anchor_.y * size.height};
}

void Node::setContentSize(const Size& size) {
    change(contentSize_, size);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    change(ignoreAnchor_, ignore);
}

void Node::setScale(float scale) {
    change(scaleX_, scale);
    change(scaleY_, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) {
    change(scaleX_, scaleX);
}

void Node::setScaleY(float scaleY) {
    change(scaleY_, scaleY);
}

void Node::setRotation(float degrees) {
    change(rotationZ_, degrees);
}

void Node::setRotationX(float degrees) {
    change(rotationX_, degrees);
}

void Node::setRotationY(float degrees) {
    change(rotationY_, degrees);
}

Rect Node::getBoundingBox() const {
    const Size& size = getContentSize();
    Mat4 t = getNodeToParentTransform();
    // All four corners are needed because rotation or a negative scale can make any of them the
    // outermost. The result is the upright box around the turned node, with width and height never
    // negative.
    Vec2 corners[4] = {t.transformPoint(Vec2(0, 0)), t.transformPoint(Vec2(size.width, 0)),
                       t.transformPoint(Vec2(size.width, size.height)), t.transformPoint(Vec2(0, size.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- transforms ---

Mat4 Node::getNodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    float x = position_.x, y = position_.y;
    // A layer's position is its unscaled corner: the pivot (its anchor) sits at position + anchor,
    // so scaling and turning keep the pivot in place.
    if (ignoreAnchor_) {
        x += anchor.x;
        y += anchor.y;
    }
    bool rotated = rotationZ_ != 0.0f || rotationX_ != 0.0f || rotationY_ != 0.0f;
    if (!rotated && positionZ_ == 0.0f) {
        // The common flat case, without matrix products.
        Mat4 r;
        // Maps a point p to position + (p - anchor) * scale. With size 100x50, anchor (0.5, 0.5),
        // position (200, 100) and scale 2, the offset is 200 - 50 * 2 = 100 and 100 - 25 * 2 = 50,
        // so the node spans (100, 50) to (300, 150).
        r.m[0] = scaleX_;
        r.m[5] = scaleY_;
        r.m[12] = x - anchor.x * scaleX_;
        r.m[13] = y - anchor.y * scaleY_;
        return r;
    }
    Mat4 r = Mat4::translation(x, y, positionZ_);
    if (rotationX_ != 0.0f)
        r = r * Mat4::rotationX(rotationX_ * kDegToRad);
    if (rotationY_ != 0.0f)
        r = r * Mat4::rotationY(-rotationY_ * kDegToRad);
    if (rotationZ_ != 0.0f)
        r = r * Mat4::rotationZ(-rotationZ_ * kDegToRad);
    // Read right to left: the anchor moves to the origin, then scaling, then the turns about z, y
    // and x, then the move to the position. Another order would turn or scale the node about the
    // wrong point.
    return r * Mat4::scaling(scaleX_, scaleY_, 1.0f) * Mat4::translation(-anchor.x, -anchor.y, 0.0f);
}

Mat4 Node::getNodeToWorldTransform() const {
    Mat4 t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so its transform applies after those below it.
    // Nothing is cached: the cost grows with the depth of the node.
    for (const Node* p = parent_; p; p = p->parent_)
        t = p->getNodeToParentTransform() * t;
    return t;
}

Mat4 Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return DrawContext::unproject(worldPoint, getWorldToNodeTransform(), Director::getInstance()->getWinSize());
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    Mat4 t = getNodeToWorldTransform();
    Vec3 p = t.transformPoint(Vec3(nodePoint.x, nodePoint.y, 0.0f));
    // A point still in the z = 0 plane needs no projection. One moved out of it by a 3D turn or
    // positionZ goes through the projection to find its place in the window.
    if (p.z == 0.0f)
        return {p.x, p.y};
    Vertex v = DrawContext::projectPoint(p, Director::getInstance()->getWinSize());
    return {v.x, v.y};
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// --- look ---

void Node::setVisible(bool visible) {
    change(visible_, visible);
}

bool Node::isVisibleWithAncestors() const {
    // One hidden ancestor is enough for false. Being in a running scene is not required.
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_)
            return false;
    }
    return true;
}

void Node::setOpacity(uint8_t opacity) {
    change(opacity_, opacity);
}

void Node::setColor(const Color3B& color) {
    change(color_, color);
}

void Node::noteChange() const {
    // Changes to a node that isn't running go unreported; its onEnter reports once when it joins.
    if (running_)
        Director::getInstance()->noteSceneChange();
}

uint8_t Node::getDisplayedOpacity() const {
    unsigned int value = opacity_;
    // Stops at the first ancestor that doesn't cascade, so cascading nodes above that one have no
    // effect either. Division rounds down at each level: 128 under a parent at 128 gives 128 * 128
    // / 255 = 64.
    for (const Node* p = parent_; p && p->cascades_; p = p->parent_)
        value = value * p->opacity_ / 255;
    return static_cast<uint8_t>(value);
}

Color3B Node::getDisplayedColor() const {
    unsigned int r = color_.r, g = color_.g, b = color_.b;
    // Same walk as for opacity, channel by channel: (255, 128, 0) under a parent of (128, 255,
    // 255) shows as (128, 128, 0).
    for (const Node* p = parent_; p && p->cascades_; p = p->parent_) {
        r = r * p->color_.r / 255;
        g = g * p->color_.g / 255;
        b = b * p->color_.b / 255;
    }
    return Color3B(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

// --- life cycle ---

void Node::passToChildren(void (Node::*step)()) {
    // Runs over a copy because a child's step may add or remove siblings. The member pointer still
    // dispatches virtually, so overrides in the children are called.
    std::vector<Node*> copy = children_;
    for (Node* child : copy) {
        if (child->parent_ == this)
            (child->*step)();
    }
}

void Node::onEnter() {
    // Set before the children enter, so a child added during the pass is entered by addChild; it
    // isn't in the copied list.
    running_ = true;
    noteChange();
    passToChildren(&Node::onEnter);
}

void Node::onEnterTransitionDidFinish() {
    passToChildren(&Node::onEnterTransitionDidFinish);
}

void Node::onExitTransitionDidStart() {
    passToChildren(&Node::onExitTransitionDidStart);
}

void Node::onExit() {
    // Must come before running_ is cleared, as noteChange is silent for a node that isn't running.
    noteChange();
    running_ = false;
    passToChildren(&Node::onExit);
}

void Node::cleanup() {
    // Stops actions and callbacks in the whole subtree for good; unlike pause, it leaves nothing
    // to resume.
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> copy = children_;
    for (Node* child : copy)
        child->cleanup();
}

// --- actions ---

Action* Node::runAction(Action* action) {
    assert(action && "runAction(nullptr)");
    if (!action)
        return nullptr;
    Director::getInstance()->getActionManager()->addAction(action, this);
    return action;
}

void Node::stopAllActions() {
    Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling ---

void Node::scheduleUpdate() {
    Director::getInstance()->getScheduler()->scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    Director::getInstance()->getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
    // The schedule forms all end in the five-argument one. The key together with this node
    // identifies the callback for unschedule and isScheduled.
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(callback, this, interval, repeat, delay, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void Node::pause() {
    // Sets this node's own flag only; the children's flags stay as they are.
    paused_ = true;
}

void Node::resume() {
    paused_ = false;
}

// --- drawing ---

void Node::visit(DrawContext& context, const Mat4& parentTransform, bool) {
    // Hiding a node skips its children as well.
    if (!visible_)
        return;
    Mat4 transform = parentTransform * getNodeToParentTransform();
    // Children with negative z are drawn first, then the node itself, then the rest: with children
    // at -1, 0 and 3 the order is -1, the node, 0, 3.
    visitChildren(context, transform, true);
    draw(context, transform);
    visitChildren(context, transform, false);
}

void Node::visitChildren(DrawContext& context, const Mat4& transform, bool before) {
    // Walks the live list, so a child's visit must not add or remove siblings.
    for (Node* child : children_) {
        bool behind = child->localZOrder_ < 0;
        if (behind == before)
            child->visit(context, transform, true);
    }
}

void Node::draw(DrawContext&, const Mat4&) {}

EventDispatcher* Node::getEventDispatcher() const {
    return Director::getInstance()->getEventDispatcher();
}

}  // namespace lx
