/*
 * Keeps where a touch begins and, when it ends, judges the distance along one axis to turn a page
 * forward, back or not at all.
 */
#include "game/ui/PageSwipes.h"

#include <cmath>
#include <memory>

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Node.h"
#include "engine/core/Touch.h"

void turnPagesWithSwipes(engine::Node& screen, std::function<void(bool forward)> turn, SwipeRule rule) {
    // Both callbacks hold this one point, so it outlives the function and the end callback reads
    // what the begin callback wrote.
    auto start = std::make_shared<engine::Vec2>();
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [start, began = rule.began](engine::Touch* touch, engine::Event*) {
        *start = touch->getLocation();
        if (began) began(*start);
        return true;
    };
    touches->onTouchEnded = [start, turn = std::move(turn), axis = rule.axis, wholePoints = rule.wholePoints](
                                engine::Touch* touch, engine::Event*) {
        const engine::Vec2 end = touch->getLocation();
        // Positive travel means the next page: from x 300 to x 180 is 120 and turns forward, while
        // exactly 100 turns nothing.
        float travel = axis == SwipeRule::Axis::Horizontal ? start->x - end.x : end.y - start->y;
        if (wholePoints) travel = std::trunc(travel);
        if (travel > kSwipeDistance) {
            turn(true);
        } else if (travel < -kSwipeDistance) {
            turn(false);
        }
    };
    screen.getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, &screen);
}
