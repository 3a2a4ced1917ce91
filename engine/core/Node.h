// The scene-graph node. Main thread only.
//
// A parent owns (retains) its children. Removing a node with clean-up (the default) stops its
// actions, its scheduled callbacks and its event listeners, for the whole subtree, and expires its
// lifeToken(): no callback ever runs on a removed node. A removed node stays allocated until the end of
// the frame, so a callback may safely remove its own node or an ancestor.
//
// Geometry: points, origin bottom left, y up. rotation is in degrees, clockwise. The anchor point is a
// fraction of the content size; position places the anchor in the parent's space (layers and scenes
// ignore the anchor for positioning unless told otherwise).
//
// Draw order: children with negative local z, then the node, then the rest; equal z keep insertion
// order. setGlobalZOrder lifts a whole subtree out of that order (higher draws later, 0 = normal).
// Touch dispatch follows the reverse: front to back, children before their parent.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/NodeState.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Action;
class EventDispatcher;
class Renderer;
class Scene;
class Touch;

class Node : public Ref {
public:
    static Node* create();
    ~Node() override;

    // Type name for scenario runs (`expect-scene`) and tree dumps: the class name without namespace,
    // e.g. "GameLayer". Override only to report something else.
    virtual std::string getTypeName() const;

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    // First child with that tag / name in insertion order, nullptr when none.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T* getChildByTag(int tag) const {
        return dynamic_cast<T*>(getChildByTag(tag));
    }
    template <class T>
    T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    // In insertion order (not sorted by z).
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node is in (walking up), nullptr when detached.
    Scene* getScene() const;

    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }

    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- geometry ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorForPosition_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorForPosition_; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // The x scale (equal to y unless set separately).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degreesClockwise);
    float getRotation() const { return rotation_; }

    // Sprites draw mirrored; other nodes only keep the flag.
    virtual void setFlippedX(bool flipped) { flippedX_ = flipped; }
    virtual void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // Parent space; the transformed content rectangle's bounds.
    Rect getBoundingBox() const;
    Affine getNodeToParentTransform() const;
    Affine getNodeToWorldTransform() const;
    Affine getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;

    // --- appearance ---
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    const Color3B& getColor() const { return color_; }
    // When enabled, children draw with this node's displayed opacity / colour multiplied in. Off by
    // default; menus and menu items turn it on.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // Shows frame `name` of the sprite-frame cache (frame animation). Nodes without pictures ignore it.
    virtual void setDisplayFrameByName(const std::string& name);
    // Sprites, labels and menus fill in what they have.
    virtual void describeState(NodeState& state) const;

    // --- life cycle ---
    // Overrides must call the base class.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops actions, scheduled callbacks and listeners of this node and its subtree; expires the token.
    virtual void cleanup();
    bool isRunning() const { return running_; }
    // Expires when the node is removed with clean-up or destroyed. Hand it to anything that may call
    // back later (HTTP requests, host delegates) and check it before touching the node.
    std::weak_ptr<void> lifeToken() const { return life_; }

    // --- scheduling (runs only while the node is running and not paused) ---
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    // Calls `callback` every `interval` seconds (0 = every frame). The first call comes one interval
    // after scheduling, at most one call per frame, with dt = the time since the previous call.
    // Scheduling an existing key replaces its interval and callback.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, const std::string& key) {
        schedule(std::move(callback), 0, key);
    }
    // `calls` calls in all, the first after `delay`, then one every `interval`.
    void scheduleRepeat(std::function<void(float)> callback, float interval, unsigned calls, float delay,
                        const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;
    // Pauses / resumes this node's scheduled callbacks, actions and listeners (not its children's).
    virtual void pause();
    virtual void resume();

    // --- actions ---
    // Starts `action` on this node (retained) and returns it.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    // Stops every action with that tag on this node.
    void stopActionByTag(int tag);
    void stopAllActions();
    // A running action with that tag, nullptr when none.
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    std::vector<int> getRunningActionTags() const;

    EventDispatcher* getEventDispatcher() const;

    // --- drawing ---
    // Draws this node only (not its children). `toWorld` maps node space to world points; `displayed`
    // is the colour and opacity after cascading.
    virtual void draw(Renderer& renderer, const Affine& toWorld, const Color4B& displayed);
    // Visits the subtree in draw order; used by the Director and RenderTexture.
    void visit(Renderer& renderer);
    void visit(Renderer& renderer, const Affine& parentToWorld);
    // Nodes of the subtree front to back (the touch order), hidden ones included.
    void collectFrontToBack(std::vector<Node*>& out) const;

    Node();
    // Second construction step run by create(); false makes create() return nullptr.
    virtual bool init() { return true; }

protected:
    // Children sorted into draw order (cached until the children change).
    const std::vector<Node*>& sortedChildren() const;

private:
    struct DrawItem;
    void collectDrawItems(std::vector<DrawItem>& out, const Affine& parentToWorld, float globalZ,
                          uint8_t parentOpacity, Color3B parentColor) const;
    void attachChild(Node* child, int localZOrder);
    void detachChild(size_t index, bool cleanup);
    void invalidateOrder() { orderDirty_ = true; }

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    mutable std::vector<Node*> sorted_;
    mutable bool orderDirty_ = false;
    unsigned long long orderOfArrival_ = 0;
    int localZ_ = 0;
    float globalZ_ = 0;
    int tag_ = -1;
    std::string name_;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorForPosition_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;

    bool visible_ = true;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool transitionFinished_ = false;
    std::shared_ptr<char> life_;
};

}  // namespace engine
