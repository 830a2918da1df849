#pragma once
// The scene-graph node. Position is where the anchor sits in the parent; children draw in
// z-order, then in the order they were added; negative z draws behind the parent. Colour
// and opacity apply to this node only (no cascade) unless cascadesColorAndOpacity() is on
// (button containers and buttons).
#include <functional>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Mat4.h"
#include "engine/Ref.h"

namespace lx {

class Action;
class DrawContext;
class EventDispatcher;
class Scene;
class Touch;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- hierarchy: addChild retains the child, removal releases it ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // cleanup = true also stops the child's actions and timers (whole subtree).
    virtual void removeChild(Node* child, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node is in, or null.
    Scene* getScene() const;
    void reorderChild(Node* child, int localZOrder);
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // Children sorted into drawing order (z, then add order).
    std::vector<Node*> getChildrenInDrawOrder() const;

    // --- geometry ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // Height above the parent's plane in points (towards the viewer); drawn in perspective.
    void setPositionZ(float z);
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    // The anchor in points.
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return contentSize_; }
    // Layers and scenes ignore the anchor for their position: position is their bottom-left.
    void setIgnoreAnchorPointForPosition(bool ignore);
    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return scaleX_; }  // the x scale when they differ
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise positive (about the screen's z axis).
    virtual void setRotation(float degrees);
    float getRotation() const { return rotationZ_; }
    // Degrees about the node's horizontal axis through its anchor: a real 3D tilt drawn in
    // perspective. Positive turns the node's top towards the viewer.
    virtual void setRotationX(float degrees);
    float getRotationX() const { return rotationX_; }
    // Degrees about the vertical axis through the anchor; positive turns the right side away.
    virtual void setRotationY(float degrees);
    float getRotationY() const { return rotationY_; }
    // Rectangle of the content in the parent's space (axis-aligned hull of the transformed box).
    virtual Rect getBoundingBox() const;

    // --- transforms and conversions ---
    Mat4 getNodeToParentTransform() const;
    Mat4 getNodeToWorldTransform() const;
    Mat4 getWorldToNodeTransform() const;
    // World = the running scene's space = screen in design points. Inverts the full transform,
    // perspective included: the screen point's ray is met with the node's plane.
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Same, relative to the anchor point.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // --- look ---
    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // Visible, and so is every node above it: shown, as far as visibility goes.
    bool isVisibleWithAncestors() const;
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    // Opacity and colour as drawn: own values times the parent's when the parent cascades.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;
    // Whether this node's opacity and colour multiply into its children's.
    void setCascadesColorAndOpacity(bool cascade) { cascades_ = cascade; }

    // --- identity ---
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // --- life cycle (called by the director and by addChild/removeChild) ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions and timers of the whole subtree.
    virtual void cleanup();

    // --- actions ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- scheduling: callbacks run only while the node is running and not paused ---
    void scheduleUpdate();
    void unscheduleUpdate();
    // Called every frame with the elapsed seconds after scheduleUpdate().
    virtual void update(float dt);
    // Interval 0 = every frame. Replaces a callback with the same key.
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& callback, const std::string& key);
    // repeat = extra runs after the first (0 = once); delay before the first run.
    void schedule(const std::function<void(float)>& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses this node's timers, update, actions and its scene-graph touch listeners (not its children's).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return paused_; }

    // --- drawing (called by the director; never changes state) ---
    // Draws this node and its subtree. parentTransform maps the parent's space to world.
    virtual void visit(DrawContext& context, const Mat4& parentTransform, bool parentDirty = true);
    // Draws this node's own content; transform maps this node's space to world.
    virtual void draw(DrawContext& context, const Mat4& transform);

    EventDispatcher* getEventDispatcher() const;
    // Increases each time a node is added anywhere: the tie-break of equal z.
    unsigned int getOrderOfArrival() const { return orderOfArrival_; }

public:
    Node();

protected:
    // Tells the director the picture changed, when this node is on screen.
    void noteChange() const;
    // Sets a drawn property, noting a change only when the value differs.
    template <typename T>
    void change(T& property, const T& value) {
        if (!(property == value)) {
            property = value;
            noteChange();
        }
    }
    void visitChildren(DrawContext& context, const Mat4& transform, bool before);
    // Puts the child (not in the list) in its place for the z order, as the last of its z.
    void insertInDrawOrder(Node* child, int localZOrder);
    // Runs a life-cycle step on each child, over a copy of the list (a step may add or remove
    // children); one removed before its turn is passed over.
    void passToChildren(void (Node::*step)());

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    Vec2 position_;
    float positionZ_ = 0.0f;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotationZ_ = 0.0f;
    float rotationX_ = 0.0f;
    float rotationY_ = 0.0f;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool paused_ = false;
    bool cascades_ = false;
    uint8_t opacity_ = 255;
    Color3B color_;
    int localZOrder_ = 0;
    unsigned int orderOfArrival_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
};

}  // namespace lx
