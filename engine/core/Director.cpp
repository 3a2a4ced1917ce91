/*
 * Drives the program frame by frame and owns the current scene, the one on its way out and the one
 * waiting to come in. replaceScene only records a request; mainLoop applies it before actions and
 * timers run, either swapping at once or keeping both scenes entered until the transition is done.
 * Work that may alter the picture sets needsRedraw_, and drawScene clears it. The queue of calls
 * is the one part shared with other threads, so queueMutex_ guards it.
 */
#include "engine/core/Director.h"

#include <algorithm>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneTransition.h"
#include "engine/svc/HttpClient.h"

namespace engine {

Director& Director::instance() {
    // Never destroyed: nodes released during static destruction still unregister here.
    static Director* director = new Director;
    return *director;
}

// Defined here, where SceneTransition is complete, because transition_ is a unique_ptr to a type
// the header only declares.
Director::Director() = default;
Director::~Director() = default;

void Director::setFrameSize(const Size& pixels) {
    frameSize_ = pixels;
}

void Director::setDesignResolutionSize(float width, float height) {
    designSize_ = Size(width, height);
}

Director::Letterbox Director::letterbox(const Size& outputPixels) const {
    // The smaller ratio makes the whole design area fit. A 320x568 design on 800x1136 pixels gives
    // min(2.5, 2) = 2 and a border of (800 - 640) / 2 = 80 pixels left and right.
    float scale = std::min(outputPixels.width / designSize_.width, outputPixels.height / designSize_.height);
    // An output without width or height would give 0, and convertToDesign divides by this scale.
    if (scale <= 0) scale = contentScale_;
    Vec2 offset((outputPixels.width - designSize_.width * scale) / 2,
                (outputPixels.height - designSize_.height * scale) / 2);
    return {scale, offset};
}

Vec2 Director::convertToDesign(const Vec2& windowPixel) const {
    Letterbox box = letterbox(frameSize_);
    // Continuing that example, window pixel (80, 0) becomes (0, 568), the top left corner, as y is
    // flipped.
    return Vec2((windowPixel.x - box.offsetPixels.x) / box.pixelsPerPoint,
                designSize_.height - (windowPixel.y - box.offsetPixels.y) / box.pixelsPerPoint);
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (running_) {
        replaceScene(scene);
        return;
    }
    running_ = RefPtr<Scene>(scene);
    needsRedraw_ = true;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene, TransitionKind transition, float seconds) {
    if (!scene) return;
    pending_ = RefPtr<Scene>(scene);
    pendingKind_ = transition;
    pendingSeconds_ = seconds;
}

bool Director::isInTransition() const {
    return transition_ != nullptr;
}

void Director::applyPendingScene() {
    if (!pending_) return;
    // A change requested during a transition completes that one first, so its old scene is exited
    // and outgoing_ is free again.
    if (transition_) finishTransition();
    RefPtr<Scene> incoming = pending_;
    // Cleared before the scene hooks run, so a replaceScene made in onEnter stays pending for the
    // next frame.
    pending_ = RefPtr<Scene>();
    // Must come before the old scene exits: listeners on nodes that no longer run are skipped and
    // would miss the cancel.
    events_.cancelAllTouches();
    RefPtr<Scene> old = running_;
    running_ = incoming;
    if (old && pendingKind_ != TransitionKind::None && pendingSeconds_ > 0) {
        outgoing_ = old;
        transition_ = std::make_unique<SceneTransition>(pendingKind_, pendingSeconds_);
        // onEnterTransitionDidFinish and the old scene's exit wait for finishTransition.
        incoming->onEnter();
        return;
    }
    if (old) {
        old->onExit();
        old->cleanup();
    }
    incoming->onEnter();
    incoming->onEnterTransitionDidFinish();
}

void Director::finishTransition() {
    // Reset first, so isInTransition is already false inside the scene hooks below.
    transition_.reset();
    if (outgoing_) {
        outgoing_->onExit();
        outgoing_->cleanup();
        outgoing_ = RefPtr<Scene>();
    }
    if (running_) running_->onEnterTransitionDidFinish();
}

void Director::runOnMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

bool Director::runQueuedCalls() {
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        // Swapped out under the lock but run without it, so a call may use runOnMainThread itself;
        // what it adds runs next frame.
        calls.swap(queue_);
    }
    for (auto& fn : calls) fn();
    return !calls.empty();
}

void Director::mainLoop(float dt, Renderer* renderer) {
    bool changed = runQueuedCalls();
    if (animating_) {
        ++frames_;
        totalTime_ += dt;
        // The |= form evaluates its right side even when changed is already true; a
        // short-circuiting || would skip the update itself.
        changed |= HttpClient::instance().dispatchPending();
        // Read before applyPendingScene empties pending_, so the frame that swaps scenes counts as
        // changed.
        changed |= pending_ || transition_;
        applyPendingScene();
        changed |= actions_.update(dt);
        changed |= scheduler_.update(dt);
        if (transition_) {
            // A transition that began in this frame already advances by this dt.
            transition_->advance(dt);
            if (transition_->isDone()) finishTransition();
        }
    }
    if (changed) needsRedraw_ = true;
    // Runs even while game time is stopped, since queued calls may have created autoreleased
    // objects.
    AutoreleasePool::instance().drain();
    if (renderer && animating_) drawScene(*renderer);
}

void Director::drawScene(Renderer& renderer) {
    Renderer::Viewport viewport = renderer.viewport();
    Letterbox box = letterbox(Size(float(viewport.outputWidth), float(viewport.outputHeight)));
    viewport.visible = Rect(Vec2(), designSize_);
    viewport.pixelsPerPoint = box.pixelsPerPoint;
    viewport.offsetPixels = box.offsetPixels;
    renderer.setViewport(viewport);
    renderer.beginFrame(Color4B::BLACK);
    if (transition_)
        transition_->draw(renderer, outgoing_.get(), running_.get());
    else if (running_)
        running_->visit(renderer);
    renderer.endFrame();
    needsRedraw_ = false;
}

void Director::touchBegan(int id, const Vec2& location) {
    needsRedraw_ = true;
    // No new touch starts once a scene change is requested. Moves and ends still go through, so a
    // touch already open can finish.
    if (!transition_ && !pending_) events_.touchBegan(running_.get(), id, location);
}
void Director::touchMoved(int id, const Vec2& location) {
    needsRedraw_ = true;
    events_.touchMoved(running_.get(), id, location);
}
void Director::touchEnded(int id, const Vec2& location) {
    needsRedraw_ = true;
    events_.touchEnded(running_.get(), id, location);
}
void Director::touchCancelled(int id, const Vec2& location) {
    needsRedraw_ = true;
    events_.touchCancelled(running_.get(), id, location);
}
void Director::keyReleased(KeyCode code) {
    needsRedraw_ = true;
    if (!transition_) events_.keyReleased(running_.get(), code);
}
void Director::keyPressed(KeyCode code) {
    needsRedraw_ = true;
    if (!transition_) events_.keyPressed(running_.get(), code);
}

void Director::reset() {
    needsRedraw_ = true;
    // Listeners hear of the cancel only while their nodes still run, so this precedes onExit.
    events_.cancelAllTouches();
    transition_.reset();
    for (RefPtr<Scene>* scene : {&outgoing_, &running_}) {
        if (*scene) {
            (*scene)->onExit();
            (*scene)->cleanup();
            *scene = RefPtr<Scene>();
        }
    }
    // A pending scene is simply let go, as replaceScene never entered it.
    pending_ = RefPtr<Scene>();
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.clear();
    }
    // Objects released here may still reach the dispatcher, scheduler and actions, which are
    // therefore cleared afterwards.
    AutoreleasePool::instance().drain();
    events_.clear();
    scheduler_.clear();
    actions_.clear();
    animating_ = true;
    endRequested_ = false;
    frames_ = 0;
    totalTime_ = 0;
}

}  // namespace engine
