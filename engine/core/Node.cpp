/*
 * Keeps the scene tree and derives transforms, colours, drawing order and life-cycle calls from
 * it. A parent holds one reference to each child, while parent_ is a plain back pointer. Attaching
 * to a running parent enters the child at once, and detaching exits it, optionally cleans it up
 * and releases it later. Scheduled callbacks, actions and listeners live in the Director's
 * managers under this node, and running_ decides whether new callbacks and actions start paused.
 * Drawing flattens the tree into a list before sorting it, and both drawing and front-to-back
 * collection rely on the cached order from sortedChildren().
 */
#include "engine/core/Node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <typeinfo>

#include "engine/core/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/Touch.h"

namespace engine {

namespace {
// Shared by all nodes and only ever counted up, so among siblings with equal local z the larger
// number is the later one and lies in front.
unsigned long long nextOrderOfArrival = 1;
}

// One node's drawing data with everything inherited already worked in, so the list can be sorted
// without going back to the tree.
struct Node::DrawItem {
    const Node* node;
    Affine toWorld;
    Color4B displayed;
    float globalZ;
};

Node* Node::create() {
    return makeAutoreleased<Node>();
}

// life_ is a token for the node's active life: cleanup() drops it and onEnter() makes a new one,
// so a weak_ptr to it expires at clean-up.
Node::Node() : life_(std::make_shared<char>(0)) {}

Node::~Node() {
    Director& director = Director::instance();
    // The managers know this node by its address and the scheduled update captures `this`, so
    // their entries must go before the memory does.
    director.getActionManager()->removeAllActionsFromTarget(this);
    director.getScheduler()->unscheduleAllForTarget(this);
    director.getEventDispatcher()->removeEventListenersForTarget(this);
    for (Node* child : children_) {
        // A child retained elsewhere outlives this node and would otherwise keep a dangling parent
        // pointer.
        child->parent_ = nullptr;
        child->release();
    }
}

std::string Node::getTypeName() const {
    // typeid on *this gives the most derived type, so a Layer reports "Layer" even when called
    // through a Node pointer.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates with malloc, hence free and not delete. On failure the pointer is
    // null, which free accepts, and the mangled name is used.
    std::free(demangled);
    // Keeps the part after the last "::", so "engine::Layer" becomes "Layer".
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// --- tree ---

void Node::addChild(Node* child) {
    addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    attachChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Checked here as well as in attachChild(), because the tag is written before that call.
    if (!child) return;
    child->tag_ = tag;
    attachChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    attachChild(child, localZOrder);
}

void Node::attachChild(Node* child, int localZOrder) {
    // A node has one parent; adding it twice or to itself would corrupt the tree.
    if (!child || child->parent_ || child == this) return;
    // This is the parent's reference. detachChild() or the destructor gives it back.
    child->retain();
    child->parent_ = this;
    child->localZ_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival++;
    children_.push_back(child);
    invalidateOrder();
    // A child added late catches up with its parent: it enters now, and gets the second call only
    // if the parent's transition is already over. Otherwise that call comes with the parent's own.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* node = this;
    while (node->parent_) node = node->parent_;
    // The topmost node need not be a Scene. For a detached subtree the cast gives null.
    return dynamic_cast<Scene*>(const_cast<Node*>(node));
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) detachChild(it - children_.begin(), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    // Exit and clean-up run while parent_ is still set, so overrides can still reach the parent
    // and the scene.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit overrides may have changed the children; find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // An override has already removed the child and given back the reference; going on would
    // release it twice.
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    invalidateOrder();
    // Freed at the end of the frame, so code running on the removed node (an action removing its own
    // node, a touch handler closing its popup) finishes safely.
    child->autorelease();
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (child && child->parent_ == this) child->setLocalZOrder(localZOrder);
}

void Node::setLocalZOrder(int z) {
    // Setting the same value changes nothing, so it does not bring the node in front of its
    // equals.
    if (z == localZ_) return;
    localZ_ = z;
    // A changed z counts as a new arrival: a node moved from 0 to 1 is drawn after the siblings
    // already at 1.
    orderOfArrival_ = nextOrderOfArrival++;
    if (parent_) parent_->invalidateOrder();
}

// Sorts only when something has changed since the last call. The returned reference is to the
// cache, whose contents are replaced at the next rebuild, so do not hold on to it across tree
// changes.
const std::vector<Node*>& Node::sortedChildren() const {
    if (orderDirty_ || sorted_.size() != children_.size()) {
        sorted_ = children_;
        std::stable_sort(sorted_.begin(), sorted_.end(), [](const Node* l, const Node* r) {
            return l->localZ_ != r->localZ_ ? l->localZ_ < r->localZ_
                                            : l->orderOfArrival_ < r->orderOfArrival_;
        });
        orderDirty_ = false;
    }
    return sorted_;
}

// --- geometry ---

void Node::setPosition(const Vec2& position) {
    position_ = position;
}
void Node::setAnchorPoint(const Vec2& anchor) {
    anchor_ = anchor;
}
void Node::setContentSize(const Size& size) {
    contentSize_ = size;
}
Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
}

void Node::setScale(float scale) {
    scaleX_ = scale;
    scaleY_ = scale;
}
void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}
void Node::setScaleX(float scaleX) {
    scaleX_ = scaleX;
}
void Node::setScaleY(float scaleY) {
    scaleY_ = scaleY;
}
void Node::setRotation(float degreesClockwise) {
    rotation_ = degreesClockwise;
}

Affine Node::getNodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    // With the flag set, the position marks the lower-left corner. For size 100x50, anchor (0.5,
    // 0.5) and position (0, 0) the origin is (50, 25), and the shift by (-50, -25) below puts the
    // corner back at (0, 0) while scale and rotation keep the centre as pivot.
    Vec2 origin = ignoreAnchorForPosition_ ? position_ + anchor : position_;
    float radians = rotation_ * std::numbers::pi_v<float> / 180.f;
    float cs = std::cos(radians), sn = std::sin(radians);
    // Clockwise rotation with y up.
    Affine t{cs * scaleX_, -sn * scaleX_, sn * scaleY_, cs * scaleY_, origin.x, origin.y};
    // The right-hand factor applies to a point first: the anchor moves to zero, then come scale
    // and rotation, then the move to origin.
    return t * Affine::translation(-anchor.x, -anchor.y);
}

Affine Node::getNodeToWorldTransform() const {
    Affine t = getNodeToParentTransform();
    // Each ancestor goes on the left, so a point passes through the nearest parent first and the
    // root last. Nothing is cached, so the cost grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Affine Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Rect Node::getBoundingBox() const {
    // In the parent's coordinates and from this node's own content size; children do not widen it.
    return getNodeToParentTransform().apply(Rect(Vec2(), contentSize_));
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}
Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measures from the anchor point instead of the lower-left corner: for size 100x50 with a
    // centred anchor, node point (50, 25) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// --- appearance ---

uint8_t Node::getDisplayedOpacity() const {
    // The parent's flag decides, not this node's: a node's own flag governs only what it passes to
    // its children.
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    // The product is computed as int, so it cannot overflow a byte before the division: 128 under
    // 128 gives 16384 / 255, cut to 64.
    return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

Color3B Node::getDisplayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    Color3B p = parent_->getDisplayedColor();
    return Color3B(color_.r * p.r / 255, color_.g * p.g / 255, color_.b * p.b / 255);
}

void Node::setDisplayFrameByName(const std::string&) {}
void Node::describeState(NodeState&) const {}

// --- life cycle ---

void Node::onEnter() {
    // Present already on the first entry; it is missing only when the node comes back after
    // cleanup().
    if (!life_) life_ = std::make_shared<char>(0);
    // Set before the children enter, so a child added by an override is entered by attachChild()
    // straight away.
    running_ = true;
    transitionFinished_ = false;
    resume();
    // Copy: an onEnter override may add or remove children.
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    // The copy holds references, so a child removed meanwhile stays valid. The test skips children
    // that have left or have already entered.
    for (auto& child : children)
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    // Lets the call through once per entry, so a late child told by attachChild() is not told
    // again.
    if (transitionFinished_ || !running_) return;
    transitionFinished_ = true;
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children)
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExit() {
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    // Children leave before their parent, the reverse of onEnter().
    for (auto& child : children)
        if (child->parent_ == this && child->running_) child->onExit();
    // Only pauses: callbacks, actions and listeners survive and resume() in onEnter() picks them
    // up, unless cleanup() removes them.
    pause();
    running_ = false;
    transitionFinished_ = false;
}

void Node::cleanup() {
    // Unlike onExit(), this removes the work for good, here and in the whole subtree, although the
    // children stay attached.
    stopAllActions();
    unscheduleAllCallbacks();
    Director::instance().getEventDispatcher()->removeEventListenersForTarget(this);
    life_.reset();
    for (Node* child : children_) child->cleanup();
}

// --- scheduling ---

void Node::scheduleUpdate() {
    // The last argument starts the update paused while the node is not running; onEnter() resumes
    // it.
    Director::instance().getScheduler()->scheduleUpdate(
        this, [this](float dt) { update(dt); }, !running_);
}
void Node::unscheduleUpdate() {
    Director::instance().getScheduler()->unscheduleUpdate(this);
}
void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    Director::instance().getScheduler()->schedule(std::move(callback), this, interval, key, !running_);
}

void Node::scheduleRepeat(std::function<void(float)> callback, float interval, unsigned calls, float delay,
                          const std::string& key) {
    if (calls == 0) return;
    Director::instance().getScheduler()->schedule(std::move(callback), this, interval, calls, delay, key,
                                                  !running_);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // One call after the delay; the interval of 0 never matters because nothing follows.
    scheduleRepeat(std::move(callback), 0, 1, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::instance().getScheduler()->unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    Director::instance().getScheduler()->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::instance().getScheduler()->isScheduled(key, this);
}

void Node::pause() {
    Director& d = Director::instance();
    // Only this node is passed on. Children are paused by their own onExit(), not by a pause() on
    // the parent.
    d.getScheduler()->pauseTarget(this);
    d.getActionManager()->pauseTarget(this);
    d.getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    Director& d = Director::instance();
    d.getScheduler()->resumeTarget(this);
    d.getActionManager()->resumeTarget(this);
    d.getEventDispatcher()->resumeEventListenersForTarget(this);
}

// --- actions ---

Action* Node::runAction(Action* action) {
    // An action given to a node outside the running scene waits until the node enters. Null is
    // ignored and handed back.
    if (action) Director::instance().getActionManager()->addAction(action, this, !running_);
    return action;
}
void Node::stopAction(Action* action) {
    Director::instance().getActionManager()->removeAction(action);
}
void Node::stopActionByTag(int tag) {
    Director::instance().getActionManager()->removeActionsByTag(tag, this);
}
void Node::stopAllActions() {
    Director::instance().getActionManager()->removeAllActionsFromTarget(this);
}
Action* Node::getActionByTag(int tag) const {
    return Director::instance().getActionManager()->getActionByTag(tag, this);
}
size_t Node::getNumberOfRunningActions() const {
    return Director::instance().getActionManager()->getNumberOfRunningActions(this);
}
std::vector<int> Node::getRunningActionTags() const {
    return Director::instance().getActionManager()->getRunningActionTags(this);
}

EventDispatcher* Node::getEventDispatcher() const {
    return Director::instance().getEventDispatcher();
}

// --- drawing ---

void Node::draw(Renderer&, const Affine&, const Color4B&) {}

void Node::visit(Renderer& renderer) {
    // Allows a subtree to be drawn on its own with the placement it has under its ancestors.
    Affine parentToWorld = parent_ ? parent_->getNodeToWorldTransform() : Affine::identity();
    visit(renderer, parentToWorld);
}

void Node::visit(Renderer& renderer, const Affine& parentToWorld) {
    // Starts with what the parent would pass down. 255 and white are neutral: they leave the
    // node's own values unchanged.
    uint8_t parentOpacity = parent_ && parent_->cascadeOpacity_ ? parent_->getDisplayedOpacity() : 255;
    Color3B parentColor = parent_ && parent_->cascadeColor_ ? parent_->getDisplayedColor() : Color3B::WHITE;
    std::vector<DrawItem> items;
    collectDrawItems(items, parentToWorld, 0, parentOpacity, parentColor);
    // The sort must be stable, so that items with equal global z keep the tree order they were
    // collected in.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& l, const DrawItem& r) { return l.globalZ < r.globalZ; });
    // The list holds plain pointers, so a draw() override must not free nodes that are still to be
    // drawn.
    for (const DrawItem& item : items)
        const_cast<Node*>(item.node)->draw(renderer, item.toWorld, item.displayed);
}

void Node::collectDrawItems(std::vector<DrawItem>& out, const Affine& parentToWorld, float globalZ,
                            uint8_t parentOpacity, Color3B parentColor) const {
    // Returning here hides the whole subtree, since the children are reached only from below.
    if (!visible_) return;
    Affine toWorld = parentToWorld * getNodeToParentTransform();
    // Zero means "take the parent's": under a parent at 5, a child with 0 is drawn at 5 and a
    // child with 2 at 2.
    float z = globalZ_ != 0 ? globalZ_ : globalZ;
    uint8_t opacity = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    Color3B color(color_.r * parentColor.r / 255, color_.g * parentColor.g / 255,
                  color_.b * parentColor.b / 255);
    // Without cascading the children start afresh from 255, so a half-transparent parent leaves
    // them opaque.
    uint8_t childOpacity = cascadeOpacity_ ? opacity : 255;
    Color3B childColor = cascadeColor_ ? color : Color3B::WHITE;
    const auto& children = sortedChildren();
    size_t i = 0;
    // Children with negative local z go behind the node itself. For children at -1, 0 and 2 the
    // order is -1, the node, 0, 2.
    for (; i < children.size() && children[i]->localZ_ < 0; ++i)
        children[i]->collectDrawItems(out, toWorld, z, childOpacity, childColor);
    out.push_back({this, toWorld, Color4B(color, opacity), z});
    for (; i < children.size(); ++i) children[i]->collectDrawItems(out, toWorld, z, childOpacity, childColor);
}

// Does not look at visibility, so hidden nodes are in the result too. Nodes are appended to `out`,
// and what it already holds stays in front.
void Node::collectFrontToBack(std::vector<Node*>& out) const {
    struct Entry {
        Node* node;
        float globalZ;
    };
    std::vector<Entry> entries;
    // A lambda has no name for itself inside its body, so it is passed in as `self` to recurse.
    auto walk = [&entries](auto& self, const Node* node, float globalZ) -> void {
        float z = node->globalZ_ != 0 ? node->globalZ_ : globalZ;
        const auto& children = node->sortedChildren();
        // Siblings from last drawn to first, each with its subtree, and the parent after them:
        // children A at 0 and B at 1 give B, A, parent.
        for (auto it = children.rbegin(); it != children.rend(); ++it) self(self, *it, z);
        entries.push_back({const_cast<Node*>(node), z});
    };
    walk(walk, this, 0);
    // Higher global z comes first, and the stable sort keeps the walk's order among equals. In the
    // example above, giving A a global z of 1 yields A, B, parent.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& l, const Entry& r) { return l.globalZ > r.globalZ; });
    for (const Entry& e : entries) out.push_back(e.node);
}

}  // namespace engine
