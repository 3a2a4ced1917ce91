// Touch and keyboard listeners. Create one, fill in the callbacks, hand it to
// EventDispatcher::addEventListenerWithSceneGraphPriority(listener, node). Main thread only.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Ref.h"
#include "engine/core/Touch.h"

namespace engine {

class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

protected:
    EventListener() = default;

private:
    bool enabled_ = true;
};

// Each touch is offered front to back; the first listener whose onTouchBegan returns true owns it and
// gets its moves, end or cancel. With swallow on, listeners further back never see that touch.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool swallow_ = false;
};

// Gets every touch not swallowed by a one-by-one listener.
class EventListenerTouchAllAtOnce : public EventListener {
public:
    static EventListenerTouchAllAtOnce* create();

    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesBegan;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesMoved;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesEnded;
    std::function<void(const std::vector<Touch*>&, Event*)> onTouchesCancelled;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace engine
