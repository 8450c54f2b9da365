// The "System setting" dialog on a real X server (one 1280x720 screen, no
// window manager) on Qt's xcb platform: a click on another list row
// changes what the screen shows of the page area, while the list keeps
// its place and its other rows.
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QScreen>
#include <QStackedLayout>
#include <QTest>

#include "core/jrtc/desktop/tests/support/xvfb_display.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/setting/conf_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

QImage GrabScreen() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// The share of the rectangle's pixels that differ between the two grabs.
double ChangedShare(const QImage& a, const QImage& b, const QRect& rect) {
  const QRect area = rect.intersected(a.rect()).intersected(b.rect());
  if (area.isEmpty())
    return 0;
  int changed = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y))
        ++changed;
    }
  }
  return static_cast<double>(changed) / (area.width() * area.height());
}

QRect GlobalRect(QWidget* widget, const QRect& local) {
  return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

class SettingDialogScreenTest : public AvRoomTest {
 public:
  void SetUp() override {
    // One X server for the program, before its Qt application.
    static jrtc::testing::XvfbDisplay* display =
        new jrtc::testing::XvfbDisplay(1280, 720);
    ASSERT_TRUE(display->ok());
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    AvRoomTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    InstallSettingDialogMaker();
  }

  void TearDown() override {
    InstallSettingDialogMaker(false);
    AvRoomTest::TearDown();
  }
};

TEST_F(SettingDialogScreenTest, AListClickChangesThePageAreaOnly) {
  ASSERT_EQ(QGuiApplication::platformName(), "xcb");
  Enter("chair");
  ASSERT_FALSE(HasFatalFailure());
  control()->ShowSettingDialog(ConfSettingDialog::kGeneral);
  ConfSettingDialog* dialog = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* shown = qobject_cast<ConfSettingDialog*>(widget);
        shown && shown->isVisible()) {
      dialog = shown;
    }
  }
  ASSERT_NE(dialog, nullptr);
  dialog->move(100, 60);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  auto* list = dialog->findChild<QListWidget*>("item_list");
  QWidget* general = dialog->GetPage(ConfSettingDialog::kGeneral);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(general, nullptr);
  const QRect list_rect = GlobalRect(list, list->rect());
  const QRect page_rect = GlobalRect(general, general->rect());
  // The rows the click leaves alone: all but the old and the new current.
  const QRect row0 = list->visualItemRect(list->item(0));
  const QRect row1 = list->visualItemRect(list->item(1));
  const QRect rest = GlobalRect(list->viewport(),
                                QRect(QPoint(0, row1.bottom() + 1),
                                      QPoint(list->viewport()->width() - 1,
                                             list->viewport()->height() - 1)));
  QImage before;
  ASSERT_TRUE(PumpUntil([&] {
    before = GrabScreen();
    // Painted: the page area is no longer the root's black.
    QImage black(before.size(), before.format());
    black.fill(Qt::black);
    return ChangedShare(before, black, page_rect) > 0.5;
  }));

  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                    row1.center());
  QWidget* audio = dialog->GetPage(ConfSettingDialog::kAudio);
  ASSERT_EQ(
      dialog->findChild<QStackedLayout*>("stackedLayout")->currentWidget(),
      audio);
  QImage after;
  ASSERT_TRUE(PumpUntil([&] {
    after = GrabScreen();
    return ChangedShare(before, after, page_rect) > 0.01;
  })) << "the page area did not change";
  EXPECT_EQ(GlobalRect(list, list->rect()), list_rect);
  EXPECT_EQ(ChangedShare(before, after, rest), 0.0);
  EXPECT_GT(ChangedShare(before, after,
                         GlobalRect(list->viewport(), row0.united(row1))),
            0.0);
  delete dialog;
}

}  // namespace
}  // namespace conf
