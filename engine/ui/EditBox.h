// A single-line text box. A tap gives it the focus; typed text (with the input method on the desktop,
// or the test driver's type()) goes in until the return key ("done") or a tap elsewhere. The limit is
// counted in characters, not bytes. Main thread only.
#pragma once

#include <string>

#include "engine/core/Node.h"
#include "engine/gfx/Label.h"
#include "engine/gfx/Scale9Sprite.h"
#include "engine/ui/TextInputReceiver.h"

namespace engine {

class DrawNode;
class EditBox;

// Told about the box's editing; the owner of the box usually implements it.
class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox*) {}
    virtual void editBoxTextChanged(EditBox*, const std::string&) {}
    virtual void editBoxEditingDidEnd(EditBox*) {}
    // The return key: editing has ended.
    virtual void editBoxReturn(EditBox*) {}
};

class EditBox : public Node, public TextInputReceiver {
public:
    enum class InputMode { SingleLine, Any };
    enum class ReturnType { Default, Done, Send, Search, Go };

    // `background` (may be nullptr) is stretched to `size` points.
    static EditBox* create(const Size& size, Scale9Sprite* background);
    static EditBox* create(const Size& size, const std::string& backgroundPicture);
    ~EditBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setFontName(const std::string& font);
    // Sets the placeholder's size too; setPlaceholderFontSize afterwards to differ.
    void setFontSize(float size);
    void setFontColor(const Color3B& color);
    void setPlaceholderFontColor(const Color3B& color);
    void setPlaceholderFontSize(float size);
    // Characters; 0 or less = no limit. Longer text is cut.
    void setMaxLength(int characters);
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    void setReturnType(ReturnType type) { returnType_ = type; }
    ReturnType getReturnType() const { return returnType_; }
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }

    // Takes / gives up the focus, as a tap on the box / the return key does.
    void openKeyboard();
    void closeKeyboard();
    bool isEditing() const { return TextInputReceiver::focused() == this; }

    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void finishInput() override;

    void onExit() override;
    void setContentSize(const Size& size) override;
    void describeState(NodeState& state) const override;

protected:
    EditBox() = default;
    template <class T, class... Args>
    friend T* makeAutoreleased(Args&&... args);

private:
    // Not init(): that name belongs to Node's own set-up, which this must not hide.
    void build(const Size& size, Scale9Sprite* background);
    void refresh();
    void setTextAndNotify(const std::string& text);
    bool contains(const Vec2& world) const;

    std::string text_;
    std::string placeholder_;
    int maxLength_ = 0;
    InputMode inputMode_ = InputMode::SingleLine;
    ReturnType returnType_ = ReturnType::Default;
    EditBoxDelegate* delegate_ = nullptr;
    Color3B fontColor_ = Color3B::WHITE;
    Color3B placeholderColor_ = Color3B::GRAY;
    float fontSize_ = 14;
    float placeholderSize_ = 14;

    Scale9Sprite* background_ = nullptr;
    Label* label_ = nullptr;
    DrawNode* caret_ = nullptr;
};

}  // namespace engine
