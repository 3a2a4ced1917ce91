/*
 * Drives an EditBox through the calls a keyboard would make and checks its text, its visible
 * label, its delegate's events and who holds the input focus. A last test sends two message boxes
 * past a hook and reads the log sink to see which one was left over.
 */
#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/svc/Log.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/MessageBox.h"

using namespace engine;

namespace {

struct Recorder : EditBoxDelegate {
    std::vector<std::string> events;
    void editBoxEditingDidBegin(EditBox*) override { events.push_back("begin"); }
    void editBoxTextChanged(EditBox*, const std::string& text) override {
        events.push_back("changed:" + text);
    }
    void editBoxEditingDidEnd(EditBox*) override { events.push_back("end"); }
    void editBoxReturn(EditBox*) override { events.push_back("return"); }
};

TEST(EditBox, CountsCharactersNotBytes) {
    EditBox* box = EditBox::create(Size(180, 30), nullptr);
    box->setMaxLength(5);
    box->setPlaceHolder("10文字以内で入力");
    box->openKeyboard();
    ASSERT_EQ(TextInputReceiver::focused(), box);
    box->insertText("ぴよもり");
    // Four characters are in already, so of this text only the A fits the limit of 5, and the line
    // feed never shows up in the text.
    box->insertText("ABC\n");
    EXPECT_EQ(box->getText(), "ぴよもりA");
    box->deleteBackward();
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "ぴよも");
    // The limit holds for setText too: eight characters are cut to the first five.
    box->setText("とりとりとりとり");
    EXPECT_EQ(box->getText(), "とりとりと");
    box->finishInput();
    EXPECT_EQ(TextInputReceiver::focused(), nullptr);
}

TEST(EditBox, LongTextShowsItsEnd) {
    EditBox* box = EditBox::create(Size(60, 30), nullptr);
    box->setFontSize(14);
    box->setText("あいうえおかきくけこさしすせそ");
    Label* shown = nullptr;
    for (Node* child : box->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child)) shown = label;
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_LE(shown->getContentSize().width, 52);
    ASSERT_FALSE(shown->getString().empty());
    const std::string& full = box->getText();
    // Compares the label with the last bytes of the full text, as many as the label holds, so a
    // label that showed the beginning would fail.
    EXPECT_EQ(full.compare(full.size() - shown->getString().size(), std::string::npos, shown->getString()),
              0);
}

TEST(EditBox, TellsItsDelegateAndGivesUpFocusWhenDestroyed) {
    Recorder recorder;
    EditBox* box = EditBox::create(Size(180, 30), nullptr);
    // The test's own reference keeps the box usable until the release below; the drain then lets
    // it be destroyed while it still has the focus.
    box->retain();
    // The box is given a bare pointer, so the recorder is declared first and outlives it.
    box->setDelegate(&recorder);
    box->openKeyboard();
    box->insertText("鳥");
    box->finishInput();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"begin", "changed:鳥", "end", "return"}));
    NodeState state;
    box->describeState(state);
    EXPECT_EQ(state.text, "鳥");

    box->openKeyboard();
    box->release();
    AutoreleasePool::instance().drain();
    EXPECT_EQ(TextInputReceiver::focused(), nullptr);
}

TEST(MessageBox, HookTakesCommandsAndTheRestIsLogged) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    std::vector<std::string> taken;
    setMessageBoxHook([&](const std::string& message, const std::string& title) {
        // False hands the message back, and it goes to the log instead.
        if (title != "notice_url") return false;
        taken.push_back(message);
        return true;
    });
    MessageBox("https://example.invalid/terms", "notice_url");
    MessageBox("本文", "お知らせ");
    // Both lambdas hold references to this test's locals, so they are taken out before those go
    // out of scope.
    setMessageBoxHook(nullptr);
    setLogSink(nullptr);
    EXPECT_EQ(taken, (std::vector<std::string>{"https://example.invalid/terms"}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "message box [お知らせ] 本文");
}

}  // namespace
