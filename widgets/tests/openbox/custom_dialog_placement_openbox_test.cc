// Where the program's framed dialogs show when the program leaves their
// place to the frame, on a real X server under openbox with pointer input
// played through XTest: centred over the parent's window (the screen's
// available area without one), kept on the screen, where the X server shows
// them in Qt's idea too, so that a drag by the title bar moves them the
// moment they show. Left to Qt's own placement, Qt held a new frameless
// dialog elsewhere than the server had it until it first moved, and the
// title bar dragged nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>

#include "input/input_injector.h"
#include "tests/xvfb/x_server_geometry.h"
#include "tests/xvfb/xvfb_environment.h"
#include "widgets/custom_dialog.h"
#include "widgets/custom_input_dialog.h"
#include "widgets/message_box_widget.h"
#include "widgets/tests/openbox/openbox_test_app.h"
#include "widgets/tests/openbox/title_bar_drag.h"

namespace {

const conf::XvfbEnvironment* const kDisplay = conf::InstallXvfbEnvironment(
    {.width = 1280, .height = 800, .window_manager = true});

constexpr int kWaitMs = 20000;

// A dialog of the frame with some content, as the program's are.
class PlainDialog : public CustomDialog {
 public:
  explicit PlainDialog(QWidget* parent) : CustomDialog(parent) {
    InitUI();
    SetTitle(QStringLiteral("Placed by the frame"));
  }

 protected:
  void SetupContent(QWidget* workspace) override {
    auto* column = new QVBoxLayout(workspace);
    auto* text = new QLabel(QStringLiteral("Shown where the frame puts it"));
    text->setMinimumWidth(360);
    column->addWidget(text);
    column->addWidget(new QPushButton(QStringLiteral("OK")));
  }
};

class CustomDialogPlacementOpenboxTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { widgets_testing::MakeOpenboxTestApp(); }
  void SetUp() override {
    ASSERT_TRUE(kDisplay->window_manager_ready()) << "openbox did not start";
    input_ = CreateXTestInputInjector();
    ASSERT_TRUE(input_->IsAvailable());
  }

  // The dialog shows where the frame centres it, where the server has it
  // too, and follows a drag by its title bar at once.
  void ExpectPlacedAndDragged(CustomDialog* dialog, const QRect& over) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, kWaitMs));
    const QRect area = dialog->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(dialog->geometry()))
        << dialog->x() << "," << dialog->y() << " " << dialog->width() << "x"
        << dialog->height();
    // Centred, unless that would take it past the screen's edge.
    QPoint centre = over.center();
    centre.setX(std::min(centre.x(), area.right() - dialog->width() / 2));
    EXPECT_LE(std::abs(dialog->geometry().center().x() - centre.x()), 1)
        << dialog->geometry().center().x() << " for " << centre.x();
    EXPECT_LE(std::abs(dialog->geometry().center().y() - centre.y()), 1)
        << dialog->geometry().center().y() << " for " << centre.y();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
          return conf::XServerGeometry(dialog->windowHandle()) ==
                 dialog->geometry();
        },
        kWaitMs))
        << "Qt has it at " << dialog->x() << "," << dialog->y()
        << ", the server at "
        << conf::XServerGeometry(dialog->windowHandle()).x() << ","
        << conf::XServerGeometry(dialog->windowHandle()).y();
    auto* bar = dialog->findChild<QWidget*>(QStringLiteral("title_bar"));
    ASSERT_NE(bar, nullptr);
    widgets_testing::ExpectDraggedAtOnce(dialog, bar, input_.get(), kWaitMs);
  }

  // Runs `exec` (which blocks in a modal loop) and, inside it, checks the
  // framed dialog that became the active modal window, then rejects it.
  void DuringModal(const std::function<void()>& exec, const QRect& over) {
    bool checked = false;
    QTimer::singleShot(0, [&] {
      CustomDialog* dialog = nullptr;
      EXPECT_TRUE(QTest::qWaitFor(
          [&] {
            dialog =
                dynamic_cast<CustomDialog*>(QApplication::activeModalWidget());
            return dialog && dialog->isVisible();
          },
          kWaitMs))
          << "no framed dialog became modal";
      if (dialog) {
        ExpectPlacedAndDragged(dialog, over);
        dialog->reject();
      }
      checked = true;
    });
    exec();
    EXPECT_TRUE(checked);
  }

  std::unique_ptr<InputInjector> input_;
};

TEST_F(CustomDialogPlacementOpenboxTest, DialogsShowCentredAndDragAtOnce) {
  enum class How { kShow, kShowAgain, kExec, kInput, kMessage };
  const struct {
    const char* what;
    How how;
    // The parent's window; empty for none.
    QRect parent;
  } kCases[] = {
      {"shown over its parent", How::kShow, {100, 100, 900, 600}},
      {"shown without a parent", How::kShow, {}},
      {"shown again after its parent moved",
       How::kShowAgain,
       {100, 100, 900, 600}},
      {"run modally over its parent", How::kExec, {200, 150, 700, 500}},
      {"near the screen's edge", How::kShow, {1040, 300, 200, 200}},
      {"the input dialog", How::kInput, {100, 100, 900, 600}},
      {"a message box without a parent", How::kMessage, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<QWidget> parent;
    if (!c.parent.isEmpty()) {
      parent = std::make_unique<QWidget>();
      parent->setGeometry(c.parent);
      parent->show();
      ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.get(), kWaitMs));
    }
    const auto over = [&] {
      return parent ? parent->geometry()
                    : QGuiApplication::primaryScreen()->availableGeometry();
    };
    switch (c.how) {
      case How::kShow:
      case How::kShowAgain: {
        auto dialog = std::make_unique<PlainDialog>(parent.get());
        dialog->show();
        if (c.how == How::kShowAgain) {
          ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get(), kWaitMs));
          dialog->hide();
          parent->move(parent->pos() + QPoint(80, 50));
          ASSERT_TRUE(QTest::qWaitFor(
              [&] {
                return conf::XServerGeometry(parent->windowHandle())
                           .topLeft() == parent->geometry().topLeft();
              },
              kWaitMs));
          dialog->show();
        }
        ExpectPlacedAndDragged(dialog.get(), over());
        break;
      }
      case How::kExec:
        DuringModal([&] { PlainDialog(parent.get()).exec(); }, over());
        break;
      case How::kInput:
        DuringModal(
            [&] {
              CustomInputDialog input(QStringLiteral("Room 1"), false,
                                      parent.get());
              input.exec();
            },
            over());
        break;
      case How::kMessage:
        DuringModal(
            [&] {
              MessageBoxWidget::Information(nullptr, QStringLiteral("Notice"),
                                            QStringLiteral("Recorded."));
            },
            over());
        break;
    }
  }
}

}  // namespace
