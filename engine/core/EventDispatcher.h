// Delivers touches and keys to listeners in the running scene. Main thread only.
//
// Order is the scene's draw order reversed (front to back: higher global z, higher local z and later
// siblings first, children before their parent). Listeners of nodes that are not running or are paused
// get nothing; hidden nodes still do (a hidden menu checks its own visibility). Removing a node with
// clean-up removes its listeners; a touch owned by a removed listener is dropped silently.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/EventListener.h"

namespace engine {

class Node;
class Scene;

class EventDispatcher {
public:
    // Retains `listener`; it lives until removed or until `node` is cleaned up.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Input from the backend or the test driver, in design points. `scene` is the tree to search.
    void touchBegan(Scene* scene, int id, const Vec2& location);
    void touchMoved(Scene* scene, int id, const Vec2& location);
    void touchEnded(Scene* scene, int id, const Vec2& location);
    void touchCancelled(Scene* scene, int id, const Vec2& location);
    void keyPressed(Scene* scene, KeyCode code);
    void keyReleased(Scene* scene, KeyCode code);
    // Cancels every touch in flight (scene change, background).
    void cancelAllTouches(Scene* scene = nullptr);
    void clear();

private:
    struct Registration {
        RefPtr<EventListener> listener;
        Node* node;
        bool paused = false;
        bool removed = false;
    };
    struct TouchState {
        std::unique_ptr<Touch> touch;
        // One-by-one listeners that claimed it, and all-at-once listeners that saw it begin.
        std::vector<Registration*> owners;
        std::vector<Registration*> watchers;
        bool swallowed = false;
    };
    enum class Phase { Moved, Ended, Cancelled };

    std::vector<Registration*> ordered(Scene* scene, bool touch);
    bool live(const Registration* reg) const;
    void deliver(int id, const Vec2& location, Phase phase);
    void deliverKey(Scene* scene, KeyCode code, bool pressed);
    void purge();

    std::vector<std::unique_ptr<Registration>> registrations_;
    std::map<int, TouchState> touches_;
    bool enabled_ = true;
    int depth_ = 0;
};

}  // namespace engine
