// Runs the scenes: the frame loop's core. Main thread only, except runOnMainThread.
//
// One frame = mainLoop(dt): queued main-thread calls, HTTP answers, a pending scene change, actions,
// scheduled callbacks, transition progress, the autorelease pool; then drawing if a renderer is given.
// The window backend calls it with frame time; the test driver with fixed 1/60 s steps.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/ActionManager.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Types.h"

namespace engine {

class Renderer;
class Scene;
class SceneTransition;

enum class TransitionKind {
    None,
    Fade,       // to black and back
    FadeTiles,  // tiles of the old scene fade out over the new one
};

class Director {
public:
    static Director& instance();

    // --- display ---
    // Window (frame) size in pixels; with the design resolution it defines the show-all mapping.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height);
    void setContentScaleFactor(float scale) { contentScale_ = scale; }
    float getContentScaleFactor() const { return contentScale_; }
    // The design size (points).
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    // Window pixels (origin top left, y down) to design points (origin bottom left, y up).
    Vec2 convertToDesign(const Vec2& windowPixel) const;
    // The mapping a renderer of `outputPixels` uses to draw the design area letterboxed.
    struct Letterbox {
        float pixelsPerPoint;
        Vec2 offsetPixels;
    };
    Letterbox letterbox(const Size& outputPixels) const;
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // --- scenes ---
    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame; the old scene is exited and cleaned up (after the
    // transition, when there is one). A second call in the same frame wins.
    void replaceScene(Scene* scene, TransitionKind transition = TransitionKind::None, float seconds = 1.0f);
    // The scene being shown (the incoming one during a transition), nullptr before the first.
    Scene* getRunningScene() const { return running_.get(); }
    bool isInTransition() const;

    // --- loop ---
    void mainLoop(float dt, Renderer* renderer = nullptr);
    // Draws the current frame (the scene, or both scenes of a transition).
    void drawScene(Renderer& renderer);
    // Whether the picture may differ from the last one drawn: a queued call, an HTTP answer, a scene
    // change, a transition, an action, a timer or per-frame update (particles have one), or input came
    // since. The window loop skips drawing (and the CPU it costs) while nothing moves.
    bool needsRedraw() const { return needsRedraw_; }
    // The next frame is drawn in any case (the window was exposed, resized or restored).
    void setNeedsRedraw() { needsRedraw_ = true; }
    // Stops / restarts game time: while stopped mainLoop only runs queued main-thread calls.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Asks the application to end (the window loop or the test driver stops).
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }
    // Any thread: runs `fn` on the main thread at the start of the next frame.
    void runOnMainThread(std::function<void()> fn);
    unsigned long long getFrameCount() const { return frames_; }
    // Game time run so far (sum of the dt given).
    double getTotalTime() const { return totalTime_; }

    // Forwards input to the running scene (input is ignored during a transition).
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    void keyReleased(KeyCode code);
    void keyPressed(KeyCode code);

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actions_; }
    EventDispatcher* getEventDispatcher() { return &events_; }

    // Exits and cleans up every scene, drops all queued work and timers: a fresh start (the test
    // driver's restart, the end of the program).
    void reset();

private:
    Director();
    ~Director();
    void applyPendingScene();
    void finishTransition();
    // True when any call ran.
    bool runQueuedCalls();

    Size frameSize_{640, 1136};
    Size designSize_{320, 568};
    float contentScale_ = 2;
    double animationInterval_ = 1.0 / 60;

    RefPtr<Scene> running_;
    RefPtr<Scene> outgoing_;
    RefPtr<Scene> pending_;
    TransitionKind pendingKind_ = TransitionKind::None;
    float pendingSeconds_ = 1;
    std::unique_ptr<SceneTransition> transition_;

    bool animating_ = true;
    bool endRequested_ = false;
    bool needsRedraw_ = true;
    unsigned long long frames_ = 0;
    double totalTime_ = 0;

    Scheduler scheduler_;
    ActionManager actions_;
    EventDispatcher events_;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace engine
