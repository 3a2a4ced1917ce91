/*
 * Delivers touches and keys to listeners attached to nodes, front to back as the scene orders
 * them. touchBegan decides who takes part in a touch and stores them under its id; later phases go
 * to those listeners without another look at the scene, while each key event is ordered afresh.
 * Callbacks may remove listeners, so removal only sets a flag, and purge frees flagged
 * registrations once depth_ shows that no delivery is running. live is asked again right before a
 * callback, because an earlier one may have changed the answer.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

// The listener is retained but the node is a plain pointer that live dereferences, so the node's
// registrations must be removed before it is destroyed. Adding a listener twice makes two
// registrations, and both are called.
void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    auto reg = std::make_unique<Registration>();
    reg->listener = RefPtr<EventListener>(listener);
    reg->node = node;
    registrations_.push_back(std::move(reg));
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    // Flags every registration of this listener. Inside a callback purge does nothing yet, and the
    // flag alone keeps the listener from being called.
    for (auto& r : registrations_)
        if (r->listener.get() == listener) r->removed = true;
    purge();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    for (auto& r : registrations_)
        if (r->node == node) r->removed = true;
    purge();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    for (auto& r : registrations_)
        if (r->node == node) r->paused = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    for (auto& r : registrations_)
        if (r->node == node) r->paused = false;
}

// The removed flag is tested first, so the node of a removed registration is never dereferenced.
bool EventDispatcher::live(const Registration* reg) const {
    return !reg->removed && !reg->paused && reg->listener->isEnabled() && reg->node->isRunning();
}

// Returns the live listeners of one kind, touch or other, sorted by their node's place in the
// front-to-back list. Nodes outside the scene have no rank and drop out. While the dispatcher is
// disabled the result is empty, so a touch that begins then gets no listeners.
std::vector<EventDispatcher::Registration*> EventDispatcher::ordered(Scene* scene, bool touch) {
    std::vector<Registration*> out;
    if (!scene || !enabled_) return out;
    std::vector<Node*> nodes;
    scene->collectFrontToBack(nodes);
    std::unordered_map<const Node*, size_t> rank;
    for (size_t i = 0; i < nodes.size(); ++i) rank.emplace(nodes[i], i);
    for (auto& r : registrations_) {
        bool isTouch = dynamic_cast<EventListenerTouchOneByOne*>(r->listener.get()) ||
                       dynamic_cast<EventListenerTouchAllAtOnce*>(r->listener.get());
        if (isTouch != touch || !live(r.get()) || !rank.count(r->node)) continue;
        out.push_back(r.get());
    }
    // Stable, so listeners on the same node keep the order in which they were added.
    std::stable_sort(out.begin(), out.end(), [&rank](const Registration* l, const Registration* r) {
        return rank[l->node] < rank[r->node];
    });
    return out;
}

void EventDispatcher::touchBegan(Scene* scene, int id, const Vec2& location) {
    // An id that begins again without an end is cancelled first; otherwise emplace below would
    // keep the old state and discard the new one.
    if (touches_.count(id)) touchCancelled(scene, id, location);
    ++depth_;
    auto regs = ordered(scene, true);
    TouchState state;
    state.touch = std::make_unique<Touch>(id, location);
    Touch* touch = state.touch.get();
    Event event;
    for (Registration* r : regs) {
        auto* one = dynamic_cast<EventListenerTouchOneByOne*>(r->listener.get());
        if (!one || !live(r) || !one->onTouchBegan) continue;
        event.setCurrentTarget(r->node);
        // Returning false declines the touch: the listener becomes no owner and gets no moves or
        // end, and the next one is asked.
        if (!one->onTouchBegan(touch, &event)) continue;
        state.owners.push_back(r);
        if (one->isSwallowTouches()) {
            state.swallowed = true;
            break;
        }
        if (event.isStopped()) break;
    }
    // A swallowed touch never reaches the all-at-once listeners, not even later, because they are
    // not recorded as watchers.
    if (!state.swallowed && !event.isStopped()) {
        for (Registration* r : regs) {
            auto* all = dynamic_cast<EventListenerTouchAllAtOnce*>(r->listener.get());
            if (!all || !live(r)) continue;
            // Recorded even without an onTouchesBegan callback, so the listener still gets the
            // moves and the end.
            state.watchers.push_back(r);
            event.setCurrentTarget(r->node);
            if (all->onTouchesBegan) all->onTouchesBegan({touch}, &event);
            if (event.isStopped()) break;
        }
    }
    // Stored even when nobody claimed it, and before purge, which then strips registrations
    // removed by the callbacks above.
    touches_.emplace(id, std::move(state));
    --depth_;
    purge();
}

void EventDispatcher::touchMoved(Scene*, int id, const Vec2& location) {
    deliver(id, location, Phase::Moved);
}
void EventDispatcher::touchEnded(Scene*, int id, const Vec2& location) {
    deliver(id, location, Phase::Ended);
}
void EventDispatcher::touchCancelled(Scene*, int id, const Vec2& location) {
    deliver(id, location, Phase::Cancelled);
}

void EventDispatcher::deliver(int id, const Vec2& location, Phase phase) {
    auto it = touches_.find(id);
    // Moves and ends of an unknown id, such as a touch already cancelled, are ignored.
    if (it == touches_.end()) return;
    ++depth_;
    // Taken out first when the touch ends, so callbacks may start new touches safely.
    TouchState state;
    TouchState* current = &it->second;
    if (phase != Phase::Moved) {
        state = std::move(it->second);
        touches_.erase(it);
        current = &state;
    }
    Touch* touch = current->touch.get();
    touch->moveTo(location);
    Event event;
    for (Registration* r : current->owners) {
        // Registrations stay allocated while depth_ > 0; a removed or exited one gets nothing more.
        if (!live(r)) continue;
        // A static_cast is enough: touchBegan puts only one-by-one listeners in owners and
        // all-at-once ones in watchers.
        auto* one = static_cast<EventListenerTouchOneByOne*>(r->listener.get());
        event.setCurrentTarget(r->node);
        auto& fn = phase == Phase::Moved   ? one->onTouchMoved
                   : phase == Phase::Ended ? one->onTouchEnded
                                           : one->onTouchCancelled;
        if (fn) fn(touch, &event);
    }
    for (Registration* r : current->watchers) {
        if (!live(r)) continue;
        auto* all = static_cast<EventListenerTouchAllAtOnce*>(r->listener.get());
        event.setCurrentTarget(r->node);
        auto& fn = phase == Phase::Moved   ? all->onTouchesMoved
                   : phase == Phase::Ended ? all->onTouchesEnded
                                           : all->onTouchesCancelled;
        if (fn) fn({touch}, &event);
    }
    // In a nested delivery depth_ is still above 0 here, so purge leaves the work to the outermost
    // call.
    --depth_;
    purge();
}

void EventDispatcher::keyPressed(Scene* scene, KeyCode code) {
    deliverKey(scene, code, true);
}
void EventDispatcher::keyReleased(Scene* scene, KeyCode code) {
    deliverKey(scene, code, false);
}

void EventDispatcher::deliverKey(Scene* scene, KeyCode code, bool pressed) {
    ++depth_;
    Event event;
    // The list holds every listener that is not for touches, so the cast below picks out the
    // keyboard ones. The same event passes from front to back until one calls stopPropagation.
    for (Registration* r : ordered(scene, false)) {
        auto* keys = dynamic_cast<EventListenerKeyboard*>(r->listener.get());
        if (!keys || !live(r)) continue;
        event.setCurrentTarget(r->node);
        auto& fn = pressed ? keys->onKeyPressed : keys->onKeyReleased;
        if (fn) fn(code, &event);
        if (event.isStopped()) break;
    }
    --depth_;
    purge();
}

void EventDispatcher::cancelAllTouches(Scene*) {
    // Ids and places are copied first because deliver erases from touches_, which would upset a
    // loop over it. If a callback closes another touch meanwhile, deliver finds no such id and
    // returns.
    std::vector<std::pair<int, Vec2>> open;
    for (auto& [id, state] : touches_) open.emplace_back(id, state.touch->getLocation());
    for (auto& [id, location] : open) deliver(id, location, Phase::Cancelled);
}

void EventDispatcher::clear() {
    // Open touches vanish without a cancel callback; Director::reset calls cancelAllTouches
    // beforehand for that reason.
    touches_.clear();
    for (auto& r : registrations_) r->removed = true;
    purge();
}

void EventDispatcher::purge() {
    // Loops further up the call stack still hold plain pointers to registrations, so nothing may
    // be freed until the last one ends.
    if (depth_ > 0) return;
    // Touches still refer to registrations; drop those references first.
    for (auto& [id, state] : touches_) {
        std::erase_if(state.owners, [](const Registration* r) { return r->removed; });
        std::erase_if(state.watchers, [](const Registration* r) { return r->removed; });
    }
    std::erase_if(registrations_, [](const std::unique_ptr<Registration>& r) { return r->removed; });
}

}  // namespace engine
