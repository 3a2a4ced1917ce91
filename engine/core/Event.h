// The event passed to listener callbacks. Main thread only.
#pragma once

namespace engine {

class Node;

class Event {
public:
    // The node the running listener is attached to.
    Node* getCurrentTarget() const { return target_; }
    // Keeps listeners further back from seeing this event.
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }
    void setCurrentTarget(Node* target) { target_ = target; }

private:
    Node* target_ = nullptr;
    bool stopped_ = false;
};

}  // namespace engine
