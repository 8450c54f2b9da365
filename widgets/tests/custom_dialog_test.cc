#include "widgets/custom_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "gtest/gtest.h"
#include "widgets/tests/support/test_app.h"

namespace {

// A dialog whose close hook answers as the test says and counts the asks.
class HookDialog : public CustomDialog {
 public:
  explicit HookDialog(bool allow, bool close_on_deactivate = false)
      : CustomDialog(nullptr), allow_(allow) {
    set_close_on_deactivate(close_on_deactivate);
    InitUI();
  }

  int asks() const { return asks_; }
  QWidget* workspace() const { return workspace_; }

  using CustomDialog::SetupContent;

 protected:
  void SetupContent(QWidget* workspace) override { workspace_ = workspace; }
  bool AllowEscapeClose() override {
    ++asks_;
    return allow_;
  }

 private:
  bool allow_;
  int asks_ = 0;
  QWidget* workspace_ = nullptr;
};

// Never framed: InitUI is not called.
class UnframedDialog : public CustomDialog {
 public:
  UnframedDialog() : CustomDialog(nullptr) {}

 protected:
  void SetupContent(QWidget*) override {}
};

void SendKey(QWidget* to, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(to, &press);
}

void SendMouse(QWidget* to,
               QEvent::Type type,
               QPoint global,
               Qt::MouseButton button) {
  const QPointF local = to->mapFromGlobal(global);
  const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease
                                       ? Qt::NoButton
                                       : Qt::MouseButtons(button);
  QMouseEvent event(type, local, local, QPointF(global),
                    type == QEvent::MouseMove ? Qt::NoButton : button, buttons,
                    Qt::NoModifier);
  QApplication::sendEvent(to, &event);
}

class CustomDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { widgets_testing::TestApp(); }
};

TEST_F(CustomDialogTest, FrameCarriesItsNamedParts) {
  CustomDialog::SetCloseToolTip("Close it");
  HookDialog dialog(true);
  dialog.SetTitle("Settings");
  EXPECT_EQ(dialog.objectName(), "CustomDialog");
  EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(dialog.testAttribute(Qt::WA_TranslucentBackground));
  for (const char* name : {"centralWidget", "title_bar", "title_icon",
                           "title_label", "close_btn", "workspace"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(dialog.findChild<QWidget*>(name), nullptr);
  }
  EXPECT_EQ(dialog.findChild<QWidget*>("workspace"), dialog.workspace());
  EXPECT_EQ(dialog.findChild<QLabel*>("title_label")->text(), "Settings");
  EXPECT_EQ(dialog.findChild<QPushButton*>("close_btn")->toolTip(), "Close it");
  EXPECT_EQ(dialog.findChild<QWidget*>("title_bar")->height(), 32);

  // A later tooltip reaches only dialogs framed afterwards.
  CustomDialog::SetCloseToolTip("Later");
  EXPECT_EQ(dialog.findChild<QPushButton*>("close_btn")->toolTip(), "Close it");
  HookDialog later(true);
  EXPECT_EQ(later.findChild<QPushButton*>("close_btn")->toolTip(), "Later");
  CustomDialog::SetCloseToolTip(QString());

  dialog.SetCloseButtonEnabled(false);
  EXPECT_FALSE(dialog.findChild<QPushButton*>("close_btn")->isEnabled());
}

TEST_F(CustomDialogTest, UnframedDialogIgnoresTitleCalls) {
  UnframedDialog dialog;
  dialog.SetTitle("nothing");
  dialog.SetTitleBarVisible(false);
  dialog.SetCloseButtonEnabled(false);
  EXPECT_EQ(dialog.findChild<QLabel*>("title_label"), nullptr);
}

TEST_F(CustomDialogTest, EscapeAndCloseButtonAskTheHook) {
  enum class Via { kEscape, kCloseButton };
  struct Case {
    Via via;
    bool allow;
    bool closes;
  } kCases[] = {
      {Via::kEscape, true, true},
      {Via::kEscape, false, false},
      {Via::kCloseButton, true, true},
      {Via::kCloseButton, false, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << "via " << static_cast<int>(c.via) << " allow " << c.allow);
    HookDialog dialog(c.allow);
    int result = -1;
    QTimer::singleShot(0, &dialog, [&] {
      if (c.via == Via::kEscape)
        SendKey(&dialog, Qt::Key_Escape);
      else
        dialog.findChild<QPushButton*>("close_btn")->click();
      // A dialog that stayed open is ended by the test.
      if (dialog.isVisible())
        dialog.done(7);
    });
    result = dialog.exec();
    EXPECT_EQ(dialog.asks(), 1);
    EXPECT_EQ(result, c.closes ? QDialog::Rejected : 7);
  }
}

TEST_F(CustomDialogTest, ReturnStillReachesTheDialogWhenCloseIsRefused) {
  HookDialog dialog(false);
  auto* ok = new QPushButton("ok", dialog.workspace());
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  QTimer::singleShot(0, &dialog, [&] {
    SendKey(&dialog, Qt::Key_Return);
    if (dialog.isVisible())
      dialog.done(7);
  });
  EXPECT_EQ(dialog.exec(), QDialog::Accepted);
  EXPECT_EQ(dialog.asks(), 0);
}

TEST_F(CustomDialogTest, DeactivationClosesOnlyWhenAskedFor) {
  for (bool close_on_deactivate : {true, false}) {
    SCOPED_TRACE(close_on_deactivate);
    HookDialog dialog(true, close_on_deactivate);
    dialog.show();
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&dialog, &deactivate);
    EXPECT_EQ(dialog.isVisible(), !close_on_deactivate);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
  }
}

TEST_F(CustomDialogTest, DragByTheTitleBandMovesByTheMouseDelta) {
  struct Case {
    const char* what;
    bool hide_title;
    Qt::MouseButton button;
    int press_y;  // below the frame's top edge
    bool moves;
  } kCases[] = {
      {"press in the band", false, Qt::LeftButton, 10, true},
      {"last row of the band", false, Qt::LeftButton, 31, true},
      {"below the band", false, Qt::LeftButton, 33, false},
      {"below the band, title hidden", true, Qt::LeftButton, 33, true},
      {"right button", false, Qt::RightButton, 10, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    HookDialog dialog(true);
    dialog.resize(300, 200);
    dialog.move(100, 100);
    dialog.show();
    dialog.SetTitleBarVisible(!c.hide_title);
    const QPoint start = dialog.frameGeometry().topLeft();
    const QPoint press = start + QPoint(50, c.press_y);
    SendMouse(&dialog, QEvent::MouseButtonPress, press, c.button);
    SendMouse(&dialog, QEvent::MouseMove, press + QPoint(40, 25), c.button);
    SendMouse(&dialog, QEvent::MouseButtonRelease, press + QPoint(40, 25),
              c.button);
    const QPoint expected = c.moves ? start + QPoint(40, 25) : start;
    EXPECT_EQ(dialog.frameGeometry().topLeft(), expected);
    // After the release further moves do nothing.
    SendMouse(&dialog, QEvent::MouseMove, press + QPoint(90, 90), c.button);
    EXPECT_EQ(dialog.frameGeometry().topLeft(), expected);
  }
}

TEST_F(CustomDialogTest, GrabbedFrameShowsMarginShadowTitleAndCloseButton) {
  HookDialog dialog(true);
  dialog.setStyleSheet(
      "QWidget#title_bar{background-color:#00FF00;}"
      "QWidget#workspace{background-color:#FFFFFF;}"
      "QPushButton#close_btn{background-color:#FF0000;border:none;"
      "min-width:20px;max-width:20px;min-height:20px;max-height:20px;}");
  dialog.resize(300, 200);
  dialog.show();
  const QImage image =
      dialog.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(image.size(), QSize(300, 200));

  for (QPoint corner :
       {QPoint(0, 0), QPoint(299, 0), QPoint(0, 199), QPoint(299, 199)}) {
    SCOPED_TRACE(testing::Message() << corner.x() << "," << corner.y());
    EXPECT_EQ(qAlpha(image.pixel(corner)), 0);
  }
  // The shadow band: dark and partly transparent next to the content.
  const QRgb shadow = image.pixel(2, 100);
  EXPECT_GT(qAlpha(shadow), 0);
  EXPECT_LT(qAlpha(shadow), 255);

  const QRgb title = image.pixel(100, 4 + 16);
  EXPECT_EQ(qRed(title), 0);
  EXPECT_EQ(qGreen(title), 255);
  EXPECT_EQ(qBlue(title), 0);
  EXPECT_EQ(qAlpha(title), 255);

  auto* close = dialog.findChild<QPushButton*>("close_btn");
  const QRect at(close->mapTo(&dialog, QPoint(0, 0)), close->size());
  EXPECT_GE(at.right(), 300 - 4 - 2 - 1);
  EXPECT_LE(at.top(), 4 + 8);
  const QRgb button = image.pixel(at.center());
  EXPECT_EQ(qRed(button), 255);
  EXPECT_EQ(qGreen(button), 0);
}

}  // namespace
