/*
 * Stands in for the platform loop in tests by driving the Director, Clock, HttpClient and
 * AudioEngine singletons directly. Scenes advance through frame(), which waits for HTTP answers,
 * steps the clock and runs one main loop. Touches reach the Director at once, while tap(), drag(),
 * key() and type() also run the frames that let the scene react. Node lookups rest on findAll(),
 * which find(), info() and tapNode() narrow down. As the state lives in singletons, two Drivers
 * alive together would share it, and the end of one resets the Director under the other.
 */
#include "engine/testing/Driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/backend/SdlGraphics.h"
#include "engine/core/Director.h"
#include "engine/core/Renderer.h"
#include "engine/core/Scene.h"
#include "engine/svc/Audio.h"
#include "engine/svc/Clock.h"
#include "engine/svc/HttpClient.h"
#include "engine/svc/Log.h"
#include "engine/testing/TagPath.h"
#include "engine/ui/TextInputReceiver.h"

namespace engine::testing {

namespace {
// Twice the 320 x 568 design size set in the constructor, in step with its content scale factor of
// 2.
constexpr int kShotWidth = 640;
constexpr int kShotHeight = 1136;
// Real seconds a frame waits for HTTP answers in flight; a loopback server answers far sooner.
constexpr double kHttpWaitSeconds = 10;

std::vector<Node*> drawOrder(const Node* node) {
    std::vector<Node*> children = node->getChildren();
    // Sorts a copy, so the node's own list keeps its order. The sort must be stable for siblings
    // of equal Z to stay in child order: A, B, C with Z 1, 0, 1 give B, A, C.
    std::stable_sort(children.begin(), children.end(),
                     [](const Node* l, const Node* r) { return l->getLocalZOrder() < r->getLocalZOrder(); });
    return children;
}

nlohmann::json dumpNode(const Node* node) {
    nlohmann::json j = NodeInfo::of(node).toJson();
    // Starting from array() makes a leaf dump an empty list; a default json value would be null.
    nlohmann::json children = nlohmann::json::array();
    for (const Node* child : drawOrder(node)) children.push_back(dumpNode(child));
    j["children"] = children;
    return j;
}
}  // namespace

Driver::Driver() {
    useSdlGraphics();
    Director& director = Director::instance();
    director.reset();
    director.setDesignResolutionSize(320, 568);
    director.setContentScaleFactor(2);
    director.setFrameSize(Size(kShotWidth, kShotHeight));
    Clock& clock = Clock::instance();
    if (!clock.isFixed()) clock.fixAt(clock.now());
    AudioEngine::instance().setSilent(true);
    // The log belongs to the shared engine, so sounds of an earlier test would otherwise show up
    // in sounds().
    AudioEngine::instance().clearPlayLog();
}

Driver::~Driver() {
    Director::instance().reset();
}

void Driver::runScene(Scene* scene) {
    Director& director = Director::instance();
    if (director.getRunningScene())
        director.replaceScene(scene);
    else
        director.runWithScene(scene);
    frames(1);
}

void Driver::frame() {
    HttpClient& http = HttpClient::instance();
    if (http.hasInFlight()) {
        // Real time needs steady_clock here, because the engine's Clock is fixed and moves in
        // virtual steps.
        const auto started = std::chrono::steady_clock::now();
        http.waitForInFlight(kHttpWaitSeconds);
        networkWaitSeconds_ +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    // The clock steps before the main loop, so code run in this frame already reads the new time.
    Clock::instance().step(kFrameSeconds);
    Director::instance().mainLoop(static_cast<float>(kFrameSeconds));
}

void Driver::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void Driver::advance(double seconds) {
    if (seconds <= 0) return;
    // Rounds up to whole frames: 0.51 s is 30.6 frames and runs 31. The 1e-6 keeps a quotient that
    // rounding left just above 30 from costing an extra frame, and max() restores the one frame a
    // tiny duration would lose.
    frames(std::max(1, static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-6))));
}

void Driver::touchDown(const Vec2& point, int id) {
    Director::instance().touchBegan(id, point);
}
void Driver::touchMove(const Vec2& point, int id) {
    Director::instance().touchMoved(id, point);
}
void Driver::touchUp(const Vec2& point, int id) {
    Director::instance().touchEnded(id, point);
}
void Driver::touchCancel(const Vec2& point, int id) {
    Director::instance().touchCancelled(id, point);
}

void Driver::tap(const Vec2& point) {
    touchDown(point);
    frames(1);
    touchUp(point);
    frames(1);
}

bool Driver::tapNode(const std::string& tagPath) {
    std::optional<NodeInfo> node = info(tagPath);
    if (!node) return false;
    // The box is a snapshot from before the tap, so down and up hit the same point even if the
    // node moves in between. True means the node was found, not that it reacted.
    const Rect& box = node->worldBoundingBox;
    tap(Vec2(box.getMidX(), box.getMidY()));
    return true;
}

void Driver::drag(const Vec2& from, const Vec2& to, double seconds) {
    int steps = std::max(1, static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-6)));
    touchDown(from);
    for (int i = 1; i <= steps; ++i) {
        // The frame comes before the move, so the scene sees the touch resting at `from` first. A
        // 0.1 s drag runs 6 frames with a move after each, then the up and one more frame.
        frames(1);
        // The cast avoids integer division, which would give 0 until the last step. That step has
        // factor 1 and lands on `to`.
        touchMove(from + (to - from) * (static_cast<float>(i) / steps));
    }
    touchUp(to);
    frames(1);
}

void Driver::key(KeyCode code) {
    Director::instance().keyPressed(code);
    Director::instance().keyReleased(code);
    frames(1);
}

bool Driver::type(const std::string& utf8) {
    TextInputReceiver* receiver = TextInputReceiver::focused();
    if (!receiver) return false;
    receiver->insertText(utf8);
    receiver->finishInput();
    frames(1);
    return true;
}

Scene* Driver::runningScene() const {
    return Director::instance().getRunningScene();
}

std::string Driver::runningSceneType() const {
    Scene* scene = runningScene();
    return scene ? scene->getTypeName() : "";
}

std::string Driver::mainLayerType() const {
    Scene* scene = runningScene();
    Node* layer = scene ? scene->getMainLayer() : nullptr;
    return layer ? layer->getTypeName() : "";
}

std::vector<Node*> Driver::findAll(const std::string& tagPath) const {
    Scene* scene = runningScene();
    if (!scene) return {};
    bool fromScene = !tagPath.empty() && tagPath[0] == '/';
    std::optional<TagPath> path = TagPath::parse(fromScene ? tagPath.substr(1) : tagPath);
    if (!path) return {};
    if (!fromScene) {
        // A match under the main layer hides matches elsewhere in the scene; the two searches are
        // not merged. A malformed path gives the same empty list as no match.
        std::vector<Node*> found = path->findAllIn(scene->getMainLayer());
        if (!found.empty()) return found;
    }
    return path->findAllIn(scene);
}

Node* Driver::find(const std::string& tagPath) const {
    std::vector<Node*> found = findAll(tagPath);
    return found.empty() ? nullptr : found.front();
}

std::optional<NodeInfo> Driver::info(const std::string& tagPath) const {
    Node* node = find(tagPath);
    if (!node) return std::nullopt;
    return NodeInfo::of(node);
}

nlohmann::json Driver::dumpTree() const {
    Scene* scene = runningScene();
    return scene ? dumpNode(scene) : nlohmann::json::object();
}

bool Driver::setClock(const std::string& localDate) {
    return Clock::instance().fixAtLocal(localDate);
}

void Driver::advanceClock(double seconds) {
    // Moves only the wall clock. No main loop runs, so the scene notices at its next frame.
    Clock::instance().step(seconds);
}

const std::vector<std::string>& Driver::sounds() const {
    return AudioEngine::instance().playLog();
}

void Driver::clearSounds() {
    AudioEngine::instance().clearPlayLog();
}

bool Driver::screenshot(const std::string& pngPath) {
    std::unique_ptr<Renderer> renderer = createOffscreenRenderer(kShotWidth, kShotHeight);
    if (!renderer) return false;
    // Draws without stepping the clock or running the main loop, so taking a picture does not
    // advance the game.
    Director::instance().drawScene(*renderer);
    return renderer->savePng(pngPath);
}

}  // namespace engine::testing
