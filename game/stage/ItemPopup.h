#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Types.h"

class ModalLayer;
namespace engine {
class Label;
class Menu;
class Node;
class Ref;
class Sprite;
}  // namespace engine

// A tool or item popup over the stage: a modal layer whose panel grows out of a point (an obstacle, a
// head-bar button) to the screen centre; its contents appear 0.4 s after it opens. Each popup closes
// only its own layer.
class ItemPopup {
public:
    static constexpr float kContentsDelay = 0.4f;

    // Opens the popup on `screen` at tag and z `tag` / `z`; `from` is in screen coordinates.
    static ItemPopup open(engine::Node& screen, const std::string& panel, engine::Vec2 from, int tag, int z);
    // A popup shown at once at the screen centre, its contents too.
    static ItemPopup centred(engine::Node& screen, const std::string& panel, int tag, int z);

    // The tool's picture (scale 0.5, upper left), name, "（所持数：n）" with n in red, description.
    void showTool(const std::string& picture, const std::string& name, int owned, const std::string& about);
    // The owned count shows one less.
    void countDown() const;
    // A red line under the description.
    void showNote(const std::string& text);
    // The question with Yes (tag 1) and No (tag 2).
    engine::Menu* askUse(std::function<void(engine::Ref*)> yes, std::function<void(engine::Ref*)> no,
                         const std::string& question = "使用しますか？");
    // The price button ("で使用する" with a feather) and a close button at the top right corner.
    engine::Menu* offerPrice(int price, std::function<void(engine::Ref*)> buy,
                             std::function<void(engine::Ref*)> close);
    // A single OK button.
    engine::Menu* offerOk(std::function<void(engine::Ref*)> ok);

    // After `delay`: `then` runs, then this popup's layer goes. Safe to call once the layer is gone.
    void close(float delay, std::function<void()> then) const;
    bool isOpen() const;

    ModalLayer* modal() const { return modal_; }
    engine::Node* contents() const { return contents_; }
    engine::Sprite* panel() const { return panel_; }

private:
    static ItemPopup build(engine::Node& screen, const std::string& panel, int tag, int z);
    engine::Menu* addMenu(engine::Node* first, engine::Node* second);

    ModalLayer* modal_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    engine::Node* contents_ = nullptr;
    engine::Label* count_ = nullptr;
    std::weak_ptr<void> life_;
};

// A popup's text line centred at `at` over the pictures of `parent`.
engine::Label* itemText(engine::Node* parent, const std::string& text, float size, engine::Vec2 at,
                        const engine::Color4B& colour = engine::Color4B::BLACK);
// The feather drawn before a price.
engine::Sprite* featherIcon();
// The menu of a pressed button, or null.
engine::Menu* senderMenu(engine::Ref* sender);
// Runs `step` after `seconds` as an action of `node` (never once the node is gone).
void afterSeconds(engine::Node& node, float seconds, std::function<void()> step);
