/*
 * Edits one string and redraws it as a label with a caret. Typed changes pass through
 * setTextAndNotify(), which tells the delegate, and program changes through setText(), which does
 * not; both end in refresh(), which derives the whole look from the fields. Whether the box is
 * being edited is not stored here: it is the focus shared by the TextInputReceivers, compared with
 * this box. openKeyboard() and closeKeyboard() move that focus, so they must do it before they
 * call refresh().
 */
#include "engine/ui/EditBox.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/gfx/DrawNode.h"
#include "engine/gfx/TextLayout.h"

namespace engine {
namespace {

constexpr float kPadding = 4;

// Counts the pieces that splitCharacters() returns rather than bytes, so the cut falls between
// characters. A limit of 0 or less returns the text whole.
std::string limited(const std::string& text, int maxLength) {
    if (maxLength <= 0) return text;
    std::string out;
    int count = 0;
    for (const std::string& ch : splitCharacters(text)) {
        if (count++ >= maxLength) break;
        out += ch;
    }
    return out;
}

}  // namespace

EditBox* EditBox::create(const Size& size, Scale9Sprite* background) {
    EditBox* box = makeAutoreleased<EditBox>();
    box->build(size, background);
    return box;
}

EditBox* EditBox::create(const Size& size, const std::string& backgroundPicture) {
    return create(size, Scale9Sprite::create(backgroundPicture));
}

EditBox::~EditBox() {
    // The focus is a plain pointer to the receiver; left set, it would point at a destroyed box.
    if (TextInputReceiver::focused() == this) TextInputReceiver::setFocused(nullptr);
}

void EditBox::build(const Size& size, Scale9Sprite* background) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    background_ = background;
    if (background_) addChild(background_, -1);
    label_ = Label::createWithSystemFont("", "Helvetica", fontSize_, Size(), TextHAlignment::Left,
                                         TextVAlignment::Center);
    label_->setAnchorPoint(Vec2(0, 0.5f));
    addChild(label_);
    caret_ = DrawNode::create();
    caret_->setVisible(false);
    addChild(caret_);
    // Needs label_ and caret_ in place: the override calls refresh() once label_ is set, and
    // refresh() uses the caret without a null check.
    setContentSize(size);
    refresh();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [this](Touch* touch, Event*) {
        if (contains(touch->getLocation())) return true;
        // A tap elsewhere ends the editing but is left for whatever lies there.
        if (isEditing()) closeKeyboard();
        return false;
    };
    // The focus is taken on release, and only if the finger is still inside, so sliding off the
    // box before lifting does not start the editing.
    listener->onTouchEnded = [this](Touch* touch, Event*) {
        if (contains(touch->getLocation())) openKeyboard();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void EditBox::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (background_) {
        background_->setPreferredSize(size);
        background_->setPosition(Vec2(size.width / 2, size.height / 2));
    }
    // label_ is null until build() has made it; a size set before that has no text to lay out.
    if (label_) refresh();
}

void EditBox::onExit() {
    // Drops the focus directly instead of through closeKeyboard(), so the delegate gets no
    // editBoxEditingDidEnd when the box leaves the scene.
    if (isEditing()) TextInputReceiver::setFocused(nullptr);
    Node::onExit();
}

bool EditBox::contains(const Vec2& world) const {
    const Vec2 p = convertToNodeSpace(world);
    return Rect(Vec2(), getContentSize()).containsPoint(p);
}

void EditBox::setText(const std::string& text) {
    text_ = limited(text, maxLength_);
    refresh();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void EditBox::setFontName(const std::string& font) {
    label_->setSystemFontName(font);
    refresh();
}

void EditBox::setFontSize(float size) {
    fontSize_ = size;
    placeholderSize_ = size;
    refresh();
}

void EditBox::setFontColor(const Color3B& color) {
    fontColor_ = color;
    refresh();
}

void EditBox::setPlaceholderFontColor(const Color3B& color) {
    placeholderColor_ = color;
    refresh();
}

void EditBox::setPlaceholderFontSize(float size) {
    placeholderSize_ = size;
    refresh();
}

// Passes the present text through setText() to cut it to the new limit: "hello" with a limit of 3
// becomes "hel". The delegate is not told, and raising the limit later does not bring the lost
// characters back.
void EditBox::setMaxLength(int characters) {
    maxLength_ = characters;
    setText(text_);
}

void EditBox::openKeyboard() {
    if (isEditing()) return;
    // The previous receiver finishes before the focus moves. If it is another EditBox, its
    // delegate hears the end of editing and the return before this box's delegate hears the
    // beginning.
    if (auto* other = TextInputReceiver::focused()) other->finishInput();
    TextInputReceiver::setFocused(this);
    refresh();
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::closeKeyboard() {
    if (!isEditing()) return;
    TextInputReceiver::setFocused(nullptr);
    refresh();
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
}

// Compares after cutting, so typing into a full box changes nothing and sends no notice: with a
// limit of 3, "abc" plus "d" is cut back to "abc".
void EditBox::setTextAndNotify(const std::string& text) {
    const std::string next = limited(text, maxLength_);
    if (next == text_) return;
    text_ = next;
    refresh();
    if (delegate_) delegate_->editBoxTextChanged(this, text_);
}

// Text is added at the end, as there is no movable insertion point. Dropping line breaks byte by
// byte cannot damage other characters, because UTF-8 never uses those byte values inside a longer
// sequence.
void EditBox::insertText(const std::string& utf8) {
    std::string clean;
    for (char c : utf8) {
        if (inputMode_ == InputMode::SingleLine && (c == '\n' || c == '\r')) continue;
        clean.push_back(c);
    }
    setTextAndNotify(text_ + clean);
}

// Removes the last whole character, however many bytes it takes; on an empty text the delegate is
// not called.
void EditBox::deleteBackward() {
    auto chars = splitCharacters(text_);
    if (chars.empty()) return;
    chars.pop_back();
    std::string shorter;
    for (const auto& ch : chars) shorter += ch;
    setTextAndNotify(shorter);
}

void EditBox::finishInput() {
    if (!isEditing()) return;
    closeKeyboard();
    if (delegate_) delegate_->editBoxReturn(this);
}

void EditBox::refresh() {
    // The placeholder gives way as soon as the box has the focus, so an empty box being edited
    // shows only its caret.
    const bool showPlaceholder = text_.empty() && !isEditing();
    const Size& size = getContentSize();
    label_->setSystemFontSize(showPlaceholder ? placeholderSize_ : fontSize_);
    label_->setColor(showPlaceholder ? placeholderColor_ : fontColor_);
    label_->setString(showPlaceholder ? placeholder_ : text_);
    // Text wider than the box shows its end, where the typing happens.
    auto chars = splitCharacters(label_->getString());
    // Drops characters from the front until the rest fits between the paddings: a box 100 wide
    // leaves 92. One character is kept in any case, so the loop ends even in a very narrow box.
    // Only the label is shortened; text_ stays whole.
    while (chars.size() > 1 && label_->getContentSize().width > size.width - 2 * kPadding) {
        chars.erase(chars.begin());
        std::string tail;
        for (const auto& ch : chars) tail += ch;
        label_->setString(tail);
    }
    label_->setPosition(Vec2(kPadding, size.height / 2));
    caret_->clear();
    caret_->setVisible(isEditing());
    if (isEditing()) {
        // The caret stands one point after the shown text: at 4 + 30 + 1 = 35 for a label 30 wide,
        // and at 5 for an empty text.
        const float x = kPadding + (text_.empty() ? 0 : label_->getContentSize().width) + 1;
        const Color4F color(fontColor_);
        caret_->drawSolidRect(Vec2(x, size.height / 2 - fontSize_ / 2),
                              Vec2(x + 1, size.height / 2 + fontSize_ / 2), color);
    }
}

void EditBox::describeState(NodeState& state) const {
    Node::describeState(state);
    // Reports the full text, not the shortened tail or the placeholder the label may be showing.
    state.text = text_;
}

}  // namespace engine
