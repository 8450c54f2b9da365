/*
 * Opens real prompts through MessagePromptWidget's static calls and checks what the user sees and
 * what the caller's callback receives. Prompt hands back an id, PromptWithId turns it into the
 * visible widget, and the tests then read or click its children by object name. Answers land in a
 * vector through Recorder, so a missing or repeated call shows as a wrong list. Open prompts and
 * defaults outlive a single test, so the fixture sets the defaults before each one and closes what
 * is left after it.
 */
#include "widgets/message_prompt_widget.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>

#include <set>
#include <vector>

#include "base/bind.h"
#include "gtest/gtest.h"
#include "widgets/tests/support/test_app.h"
#include "widgets/tests/support/wait.h"

namespace {

using widgets_testing::RunUntil;
using widgets_testing::WaitDestroyed;

constexpr int kPromptWaitMs = 10000;

// Counts only visible top-level widgets, so a prompt that is hidden but not yet deleted is already
// left out.
std::vector<MessagePromptWidget*> OpenPrompts() {
  std::vector<MessagePromptWidget*> prompts;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* prompt = dynamic_cast<MessagePromptWidget*>(w);
    if (prompt && prompt->isVisible())
      prompts.push_back(prompt);
  }
  return prompts;
}

MessagePromptWidget* PromptWithId(int id) {
  for (MessagePromptWidget* prompt : OpenPrompts()) {
    if (prompt->prompt_id() == id)
      return prompt;
  }
  return nullptr;
}

// The callback keeps the bare pointer, so the vector must outlive every call made through it.
base::RepeatingCallback<void(int)> Recorder(std::vector<int>* answers) {
  return base::BindRepeating(
      [](std::vector<int>* answers, int code) { answers->push_back(code); },
      answers);
}

class MessagePromptWidgetTest : public ::testing::Test {
 protected:
  // TestApp comes first because Qt needs its application object before a widget is made. The 240
  // by 140 size and the "Close" tool tip are what the tests below compare with.
  void SetUp() override {
    widgets_testing::TestApp();
    MessagePromptWidget::SetDefaults(QString(), "Close", 240, 140);
  }
  // Deferred deletes wait for an event loop to pick them up; sending them here destroys closed
  // prompts before the next test starts.
  void TearDown() override {
    MessagePromptWidget::CloseAll();
    RunUntil([] { return OpenPrompts().empty(); }, kPromptWaitMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(MessagePromptWidgetTest, AnswerButtonsReachTheCallbackOnce) {
  struct Case {
    const char* button;
    int code;
  } kCases[] = {{"close_btn", 0}, {"left_button", 1}, {"right_button", 2}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.button);
    std::vector<int> answers;
    const auto callback = Recorder(&answers);
    const int id = MessagePromptWidget::Prompt("Invite", "Join now?", 0, "Yes",
                                               "No", &callback);
    ASSERT_NE(id, -1);
    MessagePromptWidget* prompt = PromptWithId(id);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->findChild<QLabel*>("title_label")->text(), "Invite");
    EXPECT_EQ(prompt->findChild<QTextEdit*>("text_edit")->toPlainText(),
              "Join now?");
    EXPECT_FALSE(prompt->findChild<QTextEdit*>("text_edit")->isEnabled());
    EXPECT_EQ(prompt->findChild<QPushButton*>("close_btn")->toolTip(), "Close");
    EXPECT_EQ(prompt->size(), QSize(240, 140));
    EXPECT_EQ(prompt->findChild<QPushButton*>("left_button")->text(), "Yes");
    EXPECT_FALSE(prompt->findChild<QPushButton*>("left_button")->isHidden());
    // QPointer turns null when the object is destroyed, where the plain pointer would dangle.
    QPointer<QObject> watch = prompt;
    prompt->findChild<QPushButton*>(c.button)->click();
    EXPECT_TRUE(WaitDestroyed(watch, kPromptWaitMs));
    // The braces make a one-element list, so close_btn must give {0}: no call would leave {} and a
    // second one {0, 0}.
    EXPECT_EQ(answers, std::vector<int>{c.code});
  }
}

// Texts may hold names that peers chose: markup in them shows literally.
TEST_F(MessagePromptWidgetTest, TitleAndTextAreShownAsPlainText) {
  const int id = MessagePromptWidget::Prompt("<i>T</i>", "<b>x</b><br>y", 0,
                                             QString(), QString(), nullptr);
  MessagePromptWidget* prompt = PromptWithId(id);
  ASSERT_NE(prompt, nullptr);
  const QLabel* title = prompt->findChild<QLabel*>("title_label");
  ASSERT_NE(title, nullptr);
  // QLabel::text() returns the string as set under any format, so only this check tells literal
  // text from rendered markup.
  EXPECT_EQ(title->textFormat(), Qt::PlainText);
  EXPECT_EQ(title->text(), "<i>T</i>");
  // Parsed as HTML, this would read back as x and y on two lines, without the tags.
  EXPECT_EQ(prompt->findChild<QTextEdit*>("text_edit")->toPlainText(),
            "<b>x</b><br>y");
}

TEST_F(MessagePromptWidgetTest, PromptWithoutAnswersShowsNoButtons) {
  const int id =
      MessagePromptWidget::Prompt("T", "x", 0, QString(), QString(), nullptr);
  MessagePromptWidget* prompt = PromptWithId(id);
  ASSERT_NE(prompt, nullptr);
  EXPECT_TRUE(prompt->findChild<QPushButton*>("left_button")->isHidden());
  EXPECT_TRUE(prompt->findChild<QPushButton*>("right_button")->isHidden());
  // Without a callback a click just closes.
  QPointer<QObject> watch = prompt;
  prompt->findChild<QPushButton*>("close_btn")->click();
  EXPECT_TRUE(WaitDestroyed(watch, kPromptWaitMs));
}

TEST_F(MessagePromptWidgetTest, SlidesUpToTheBottomRightCorner) {
  // For an available area of 1280 by 800, end is x = 1280 - 240 = 1040 and y = 800 - 140 = 660,
  // less kBottomClearance.
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // At the right edge, stopping above the control bar's strip.
  const QPoint end(area.width() - 240,
                   area.height() - 140 - MessagePromptWidget::kBottomClearance);
  std::vector<QPointer<MessagePromptWidget>> prompts;
  for (int i = 0; i < 2; ++i) {
    const int id =
        MessagePromptWidget::Prompt("T", "x", 0, QString(), QString(), nullptr);
    prompts.push_back(PromptWithId(id));
    ASSERT_TRUE(prompts.back());
    auto* slide = prompts.back()->findChild<QPropertyAnimation*>();
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->propertyName(), "pos");
    EXPECT_EQ(slide->duration(), 500);
    EXPECT_EQ(slide->startValue().toPoint(),
              QPoint(area.width() - 240, area.height()));
    EXPECT_EQ(slide->endValue().toPoint(), end);
  }
  // Both end at the same place.
  ASSERT_TRUE(RunUntil(
      [&] {
        // The animation is looked up again after it stops, so it has to remain a child of its
        // prompt; with one that deleted itself on finishing, findChild would return null here.
        for (const auto& p : prompts) {
          if (p->findChild<QPropertyAnimation*>()->state() !=
              QAbstractAnimation::Stopped)
            return false;
        }
        return true;
      },
      kPromptWaitMs));
  for (const auto& p : prompts)
    EXPECT_EQ(p->pos(), end);
}

TEST_F(MessagePromptWidgetTest, AutoCloseCountsFromTheEndOfTheSlide) {
  constexpr int kAutoCloseMs = 300;
  std::vector<int> answers;
  const auto callback = Recorder(&answers);
  QElapsedTimer elapsed;
  // Started before the prompt opens, so the measured time covers the whole slide as well as the
  // 300 ms that follow it.
  elapsed.start();
  const int id = MessagePromptWidget::Prompt("T", "x", kAutoCloseMs, "Yes",
                                             QString(), &callback);
  QPointer<QObject> watch = PromptWithId(id);
  ASSERT_TRUE(watch);
  EXPECT_TRUE(WaitDestroyed(watch, kPromptWaitMs));
  EXPECT_EQ(answers, std::vector<int>{MessagePromptWidget::kTimedOut});
  EXPECT_GE(elapsed.elapsed(), MessagePromptWidget::kSlideMs + kAutoCloseMs);
  EXPECT_LT(elapsed.elapsed(), kPromptWaitMs);
}

TEST_F(MessagePromptWidgetTest,
       WithoutAutoCloseItStaysAndCloseByIdCallsNothing) {
  for (int auto_close : {0, -5}) {
    SCOPED_TRACE(auto_close);
    std::vector<int> answers;
    const auto callback = Recorder(&answers);
    const int id = MessagePromptWidget::Prompt("T", "x", auto_close, "Yes",
                                               QString(), &callback);
    MessagePromptWidget* prompt = PromptWithId(id);
    ASSERT_NE(prompt, nullptr);
    auto* slide = prompt->findChild<QPropertyAnimation*>();
    // The auto-close wait would begin only when the slide ends, so timers looked at earlier would
    // prove nothing.
    ASSERT_TRUE(
        RunUntil([&] { return slide->state() == QAbstractAnimation::Stopped; },
                 kPromptWaitMs));
    for (QTimer* timer : prompt->findChildren<QTimer*>())
      EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(prompt->isVisible());
    QPointer<QObject> watch = prompt;
    MessagePromptWidget::CloseById(id);
    EXPECT_TRUE(WaitDestroyed(watch, kPromptWaitMs));
    EXPECT_TRUE(answers.empty());
    MessagePromptWidget::CloseById(id);  // gone: nothing happens
  }
}

TEST_F(MessagePromptWidgetTest, FullTableAnswersMinusOneAndShowsNothing) {
  std::vector<int> answers;
  const auto callback = Recorder(&answers);
  std::set<int> ids;
  for (int i = 0; i < 100; ++i) {
    ids.insert(MessagePromptWidget::Prompt("T", "x", 0, QString(), QString(),
                                           &callback));
  }
  // A set drops duplicates, so 100 entries with lowest 0 and highest 99 mean that each id from 0
  // to 99 was given once.
  EXPECT_EQ(ids.size(), 100u);
  EXPECT_EQ(*ids.begin(), 0);
  EXPECT_EQ(*ids.rbegin(), 99);
  EXPECT_EQ(
      MessagePromptWidget::Prompt("T", "x", 0, QString(), QString(), &callback),
      -1);
  EXPECT_EQ(OpenPrompts().size(), 100u);

  MessagePromptWidget::CloseAll();
  // No wait here: CloseAll must have hidden the prompts by the time it returns, even if their
  // deletion comes later.
  EXPECT_TRUE(OpenPrompts().empty());
  EXPECT_TRUE(answers.empty());
  // The table has room again.
  const int id =
      MessagePromptWidget::Prompt("T", "x", 0, QString(), QString(), nullptr);
  EXPECT_NE(id, -1);
}

}  // namespace
