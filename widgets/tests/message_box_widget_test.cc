#include "widgets/message_box_widget.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <set>
#include <vector>

#include "base/bind.h"
#include "gtest/gtest.h"
#include "widgets/tests/support/test_app.h"
#include "widgets/tests/support/wait.h"

namespace {

using widgets_testing::RunUntil;
using widgets_testing::WaitDestroyed;

constexpr int kBoxWaitMs = 5000;

std::vector<MessageBoxWidget*> VisibleBoxes() {
  std::vector<MessageBoxWidget*> boxes;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* box = qobject_cast<MessageBoxWidget*>(w);
    if (box && box->isVisible())
      boxes.push_back(box);
  }
  return boxes;
}

// Runs `act` on the box once it is shown by the modal call that follows.
void WhenShown(std::function<void(MessageBoxWidget*)> act) {
  QTimer::singleShot(0, [act] {
    const std::vector<MessageBoxWidget*> boxes = VisibleBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    act(boxes.front());
  });
}

std::vector<QPushButton*> Buttons(MessageBoxWidget* box) {
  const QList<QPushButton*> found =
      box->findChildren<QPushButton*>("message_button");
  return std::vector<QPushButton*>(found.begin(), found.end());
}

class MessageBoxWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    widgets_testing::TestApp();
    MessageBoxWidget::SetDefaultTexts(QString(), "OK", "Cancel", "Yes", "No");
  }
  void TearDown() override {
    MessageBoxWidget::CloseAll();
    // Closed modeless boxes are deleted from the event loop.
    RunUntil([] { return VisibleBoxes().empty(); }, kBoxWaitMs);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MessageBoxWidget::SetDefaultTexts(QString(), QString(), QString(),
                                      QString(), QString());
  }
};

TEST_F(MessageBoxWidgetTest, EachKindShowsItsButtonsAndReturnsTheClickedOne) {
  using Open = std::function<int()>;
  struct Case {
    const char* what;
    Open open;
    const char* icon;
    std::vector<QString> captions;
    int click;  // index of the button clicked
    int expected;
  } kCases[] = {
      {"information",
       [] { return MessageBoxWidget::Information(nullptr, "T", "x"); },
       "information_label",
       {"OK"},
       0,
       MessageBoxWidget::kOk},
      {"warning",
       [] { return MessageBoxWidget::Warning(nullptr, "T", "x", "Fine"); },
       "warning_label",
       {"Fine"},
       0,
       MessageBoxWidget::kOk},
      {"critical",
       [] { return MessageBoxWidget::Critical(nullptr, "T", "x"); },
       "critical_label",
       {"OK"},
       0,
       MessageBoxWidget::kOk},
      {"question yes",
       [] { return MessageBoxWidget::Question(nullptr, "T", "x"); },
       "question_label",
       {"Yes", "No"},
       0,
       MessageBoxWidget::kYes},
      {"question no",
       [] {
         return MessageBoxWidget::Question(nullptr, "T", "x", "Leave", "Stay");
       },
       "question_label",
       {"Leave", "Stay"},
       1,
       MessageBoxWidget::kNo},
      {"selective first",
       [] {
         return MessageBoxWidget::Selective(nullptr, "T", "x", "A", "B", "C");
       },
       "selective_label",
       {"A", "B", "C"},
       0,
       MessageBoxWidget::kYes},
      {"selective second",
       [] {
         return MessageBoxWidget::Selective(nullptr, "T", "x", "A", "B", "C");
       },
       "selective_label",
       {"A", "B", "C"},
       1,
       MessageBoxWidget::kNo},
      {"selective third, one caption empty",
       [] {
         return MessageBoxWidget::Selective(nullptr, "T", "x", "A", "", "C");
       },
       "selective_label",
       {"A", "", "C"},
       2,
       MessageBoxWidget::kClose},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    WhenShown([&](MessageBoxWidget* box) {
      EXPECT_NE(box->findChild<QLabel*>(c.icon), nullptr);
      EXPECT_EQ(box->findChild<QLabel*>("text_label")->text(), "x");
      EXPECT_EQ(box->findChild<QLabel*>("title_label")->text(), "T");
      EXPECT_GE(box->width(), 420);
      EXPECT_GE(box->height(), 210);
      const std::vector<QPushButton*> buttons = Buttons(box);
      ASSERT_EQ(buttons.size(), c.captions.size());
      for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->text(), c.captions[i]);
      buttons[c.click]->click();
    });
    EXPECT_EQ(c.open(), c.expected);
    EXPECT_TRUE(VisibleBoxes().empty());
  }
}

TEST_F(MessageBoxWidgetTest, BoxClosedWithoutAChoiceReturnsItsKindsFallback) {
  enum class Via { kCloseButton, kEscape, kCloseAll };
  struct Case {
    const char* what;
    std::function<int()> open;
    Via via;
    int expected;
  } kCases[] = {
      {"question, close button",
       [] { return MessageBoxWidget::Question(nullptr, "T", "x"); },
       Via::kCloseButton, MessageBoxWidget::kNo},
      {"critical, escape",
       [] { return MessageBoxWidget::Critical(nullptr, "T", "x"); },
       Via::kEscape, MessageBoxWidget::kCancel},
      {"information, close all",
       [] { return MessageBoxWidget::Information(nullptr, "T", "x"); },
       Via::kCloseAll, MessageBoxWidget::kCancel},
      {"selective, close all",
       [] {
         return MessageBoxWidget::Selective(nullptr, "T", "x", "a", "b", "c");
       },
       Via::kCloseAll, MessageBoxWidget::kCancel},
      {"question, close all",
       [] { return MessageBoxWidget::Question(nullptr, "T", "x"); },
       Via::kCloseAll, MessageBoxWidget::kNo},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    WhenShown([&](MessageBoxWidget* box) {
      switch (c.via) {
        case Via::kCloseButton:
          box->findChild<QPushButton*>("close_btn")->click();
          break;
        case Via::kEscape: {
          QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
          QApplication::sendEvent(box, &escape);
          break;
        }
        case Via::kCloseAll:
          MessageBoxWidget::CloseAll();
          break;
      }
    });
    EXPECT_EQ(c.open(), c.expected);
  }
}

// Return, typed into whatever in the box has the keyboard focus, answers
// its first button, never the title bar's close button.
TEST_F(MessageBoxWidgetTest, ReturnAnswersTheFirstButton) {
  struct Case {
    const char* what;
    std::function<int()> open;
    int expected;
  } kCases[] = {
      {"information",
       [] { return MessageBoxWidget::Information(nullptr, "T", "x"); },
       MessageBoxWidget::kOk},
      {"question", [] { return MessageBoxWidget::Question(nullptr, "T", "x"); },
       MessageBoxWidget::kYes},
      {"selective",
       [] {
         return MessageBoxWidget::Selective(nullptr, "T", "x", "a", "b", "c");
       },
       MessageBoxWidget::kYes},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    WhenShown([](MessageBoxWidget* box) {
      EXPECT_EQ(box->findChild<QPushButton*>("close_btn")->focusPolicy(),
                Qt::NoFocus);
      QWidget* focus = box->focusWidget() ? box->focusWidget() : box;
      EXPECT_NE(focus->objectName(), "close_btn");
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(focus, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
      QApplication::sendEvent(focus, &release);
    });
    EXPECT_EQ(c.open(), c.expected);
  }
}

TEST_F(MessageBoxWidgetTest, ModelessBoxReturnsAtOnceAndDeletesItselfOnClose) {
  EXPECT_EQ(MessageBoxWidget::Warning(nullptr, "T", "x", QString(), false),
            MessageBoxWidget::kOk);
  const std::vector<MessageBoxWidget*> boxes = VisibleBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  QPointer<QObject> box = boxes.front();
  EXPECT_TRUE(boxes.front()->isModal());
  EXPECT_TRUE(boxes.front()->testAttribute(Qt::WA_DeleteOnClose));
  MessageBoxWidget::CloseById(boxes.front()->box_id);
  EXPECT_TRUE(WaitDestroyed(box, kBoxWaitMs));
}

// The title is in the box's own title bar and names its window, modal or
// not, so that the window system knows the box by it.
TEST_F(MessageBoxWidgetTest, TheTitleNamesTheBoxsWindow) {
  EXPECT_EQ(
      MessageBoxWidget::Critical(nullptr, "Modeless", "x", QString(), false),
      MessageBoxWidget::kOk);
  std::vector<MessageBoxWidget*> boxes = VisibleBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes.front()->windowTitle(), "Modeless");
  const QLabel* label = boxes.front()->findChild<QLabel*>("title_label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Modeless");
  MessageBoxWidget::CloseById(boxes.front()->box_id);

  QString modal_title;
  WhenShown([&](MessageBoxWidget* box) {
    modal_title = box->windowTitle();
    box->reject();
  });
  MessageBoxWidget::Critical(nullptr, "Error", "x");
  EXPECT_EQ(modal_title, "Error");
}

// Texts may hold names that peers chose: markup in them shows literally.
TEST_F(MessageBoxWidgetTest, TextIsShownAsPlainText) {
  EXPECT_EQ(MessageBoxWidget::Warning(nullptr, "T", "<b>x</b> &amp;", QString(),
                                      false),
            MessageBoxWidget::kOk);
  const std::vector<MessageBoxWidget*> boxes = VisibleBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  const QLabel* label = boxes.front()->findChild<QLabel*>("text_label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(label->text(), "<b>x</b> &amp;");
  MessageBoxWidget::CloseById(boxes.front()->box_id);
}

TEST_F(MessageBoxWidgetTest, CallbackGetsTheClickNeverARejection) {
  struct Case {
    bool click;
    std::vector<int> calls;
  } kCases[] = {{true, {MessageBoxWidget::kYes}}, {false, {}}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.click);
    std::vector<int> calls;
    auto* box = new MessageBoxWidget(MessageBoxWidget::kQuestion, nullptr);
    box->result_callback = base::BindRepeating(
        [](std::vector<int>* calls, int id) { calls->push_back(id); }, &calls);
    box->Show(false, false);
    EXPECT_FALSE(box->isModal());
    const int id = box->box_id;
    ASSERT_NE(id, -1);
    QPointer<QObject> watch = box;
    if (c.click)
      Buttons(box)[0]->click();
    else
      MessageBoxWidget::CloseById(id);
    EXPECT_TRUE(WaitDestroyed(watch, kBoxWaitMs));
    EXPECT_EQ(calls, c.calls);
    // Unknown and released ids are ignored.
    MessageBoxWidget::CloseById(id);
    MessageBoxWidget::CloseById(-1);
    MessageBoxWidget::CloseById(1000);
  }
}

TEST_F(MessageBoxWidgetTest, FullTableGivesMinusOneAndThatBoxStillWorks) {
  const int first = MessageBoxWidget::NextFreeId();
  std::vector<QPointer<MessageBoxWidget>> boxes;
  std::set<int> ids;
  for (int i = 0; i < 101; ++i) {
    auto* box = new MessageBoxWidget(MessageBoxWidget::kInformation, nullptr);
    box->Show(false, false);
    boxes.push_back(box);
    if (i < 100)
      ids.insert(box->box_id);
  }
  EXPECT_EQ(boxes.front()->box_id, first);
  EXPECT_EQ(ids.size(), 100u);
  EXPECT_EQ(*ids.begin(), 0);
  EXPECT_EQ(*ids.rbegin(), 99);
  EXPECT_EQ(boxes.back()->box_id, -1);
  EXPECT_EQ(MessageBoxWidget::NextFreeId(), -1);

  // CloseById reaches a registered box and frees its id.
  const int some = boxes[5]->box_id;
  MessageBoxWidget::CloseById(some);
  EXPECT_FALSE(boxes[5]->isVisible());
  EXPECT_EQ(MessageBoxWidget::NextFreeId(), some);

  MessageBoxWidget::CloseAll();
  for (int i = 0; i < 100; ++i)
    EXPECT_TRUE(!boxes[i] || !boxes[i]->isVisible()) << i;
  // The box without an id is out of reach of the table but closes itself.
  MessageBoxWidget* last = boxes.back();
  EXPECT_TRUE(last->isVisible());
  int clicked = 0;
  last->result_callback = base::BindRepeating(
      [](int* clicked, int id) { *clicked = id; }, &clicked);
  Buttons(last)[0]->click();
  EXPECT_EQ(clicked, MessageBoxWidget::kOk);
  EXPECT_TRUE(RunUntil(
      [&] {
        for (const auto& box : boxes) {
          if (box)
            return false;
        }
        return true;
      },
      kBoxWaitMs));
}

TEST_F(MessageBoxWidgetTest, ShowCentresOverTheTopLevelAncestor) {
  QWidget window;
  window.setGeometry(100, 50, 1001, 801);
  QWidget inner(&window);
  auto* box = new MessageBoxWidget(MessageBoxWidget::kInformation, &inner);
  box->Show(false, false);
  EXPECT_EQ(box->x(), 100 + (1001 - box->width()) / 2);
  EXPECT_EQ(box->y(), 50 + (801 - box->height()) / 2);
  box->close();

  auto* orphan = new MessageBoxWidget(MessageBoxWidget::kInformation, nullptr);
  orphan->move(7, 9);
  orphan->Show(false, false);
  EXPECT_EQ(orphan->pos(), QPoint(7, 9));
  orphan->close();
}

}  // namespace
