// Runs scenes headless for tests: virtual time in fixed 1/60 s frames, injected touches and keys,
// nodes found by tag path, a fixed wall clock, the sound log and screenshots. Main thread only.
//
// A game test:
//     engine::testing::Driver driver;                 // fixes the clock, silences audio
//     driver.runScene(GameLayer::createScene());
//     driver.advance(0.5);                             // 30 frames
//     ASSERT_TRUE(driver.tapNode("994/**/61"));
//     driver.advance(1);
//     EXPECT_EQ(driver.runningSceneType(), "MapLayer");
//     EXPECT_EQ(driver.info("10000/3")->opacity, 150);
//
// Tag paths are resolved from the running scene's main layer first, then from the scene itself;
// a leading "/" starts at the scene.
//
// Spell it engine::testing::Driver in GoogleTest files: with `using namespace engine` a bare
// `testing::` is ambiguous with GoogleTest's namespace.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/KeyCode.h"
#include "engine/core/Types.h"
#include "engine/testing/NodeInfo.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace engine::testing {

class Driver {
public:
    static constexpr double kFrameSeconds = 1.0 / 60;

    // Resets the Director (320 x 568 points, 640 x 1136 pixels), fixes the wall clock at the present
    // second unless a test fixed it already, and silences audio.
    Driver();
    // Resets the Director again, so that no scene outlives the test.
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Runs `scene` (replacing any running one) and lets one frame pass so that it has entered.
    void runScene(Scene* scene);
    // Whole frames covering `seconds` (at least one when seconds > 0). Each frame moves the wall clock
    // along by the frame time. Before each frame, HTTP transfers in flight are waited for (up to a few
    // real seconds) so that their answers arrive in that frame.
    void advance(double seconds);
    void frames(int count);
    // Advances until `condition` holds or `maxSeconds` of game time have passed; true when it held.
    template <class Condition>
    bool advanceUntil(Condition condition, double maxSeconds) {
        for (double t = 0; t < maxSeconds; t += kFrameSeconds) {
            if (condition()) return true;
            frames(1);
        }
        return condition();
    }

    // Touches in design points. Each call is delivered at once, between frames.
    void touchDown(const Vec2& point, int id = 0);
    void touchMove(const Vec2& point, int id = 0);
    void touchUp(const Vec2& point, int id = 0);
    void touchCancel(const Vec2& point, int id = 0);
    // Down, one frame, up, one frame.
    void tap(const Vec2& point);
    // Taps the centre of the node's world bounding box; false when no node matches.
    bool tapNode(const std::string& tagPath);
    // Down at `from`, one move per frame along the line for `seconds`, up at `to`.
    void drag(const Vec2& from, const Vec2& to, double seconds);
    // A quick drag (0.1 s).
    void swipe(const Vec2& from, const Vec2& to) { drag(from, to, 0.1); }
    // Press and release of a key, then one frame.
    void key(KeyCode code);
    // Types into the focused text box and presses "done"; false when no box has the focus.
    bool type(const std::string& utf8);

    Scene* runningScene() const;
    // Type names of the running scene and of its main layer ("" when none).
    std::string runningSceneType() const;
    std::string mainLayerType() const;
    Node* find(const std::string& tagPath) const;
    std::vector<Node*> findAll(const std::string& tagPath) const;
    std::optional<NodeInfo> info(const std::string& tagPath) const;
    // The whole tree of the running scene: NodeInfo fields plus "children".
    nlohmann::json dumpTree() const;

    // The wall clock (engine::Clock).
    bool setClock(const std::string& localDate);
    void advanceClock(double seconds);
    // Every sound requested so far ("effect:button55.mp3", "music:backmusic.mp3", ...).
    const std::vector<std::string>& sounds() const;
    void clearSounds();

    // Real seconds the frames so far spent waiting for HTTP answers (time the game itself did not use).
    double networkWaitSeconds() const { return networkWaitSeconds_; }

    // Renders the current frame off screen at 640 x 1136 pixels and writes a PNG.
    bool screenshot(const std::string& pngPath);

private:
    void frame();

    double networkWaitSeconds_ = 0;
};

}  // namespace engine::testing
