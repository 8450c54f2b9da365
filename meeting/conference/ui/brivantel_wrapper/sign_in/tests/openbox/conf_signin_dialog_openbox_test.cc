// The sign-in dialog on a real X server under openbox, as the program
// shows it: a frameless window with a title bar of its own (the window
// manager adds no frame), which the framebuffer shows as the dialog paints
// it; a drag of that bar played through XTest moves the dialog by the
// pointer's way, and a click on its close button closes it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "base/scoped_temp_dir.h"
#include "input/input_injector.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/sign_in/conf_signin_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"

namespace conf {
namespace {

const XvfbEnvironment* const kDisplay = InstallXvfbEnvironment(
    {.width = 1280, .height = 720, .window_manager = true});

// The framebuffer under `widget` against the widget's own rendering.
bool ScreenShows(QWidget* widget) {
  return ScreenShowsPicture(widget->grab().toImage(),
                            widget->mapToGlobal(QPoint(0, 0)));
}

TEST(SigninDialogOpenboxTest, ItsOwnTitleBarDragsAndCloses) {
  ASSERT_TRUE(kDisplay->window_manager_ready());
  EnsureUiThread();
  ASSERT_EQ("xcb", QGuiApplication::platformName().toStdString());
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  ASSERT_TRUE(MakeTestProgramFolder(dir.GetPath()));
  ASSERT_TRUE(ConfDataCenter::GetInstance(true)->Init(nullptr));
  std::unique_ptr<InputInjector> input = CreateXTestInputInjector();
  ASSERT_TRUE(input->IsAvailable());

  ConfSigninDialog* dialog = ConfSigninDialog::ShowInstance();
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog, 10000));
  EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
  auto* title_bar = dialog->findChild<QWidget*>(QStringLiteral("title_bar"));
  auto* close = dialog->findChild<QPushButton*>(QStringLiteral("close_btn"));
  ASSERT_TRUE(title_bar && close);
  ASSERT_TRUE(title_bar->isVisible() && close->isVisible());
  ASSERT_TRUE(PumpUntil([&] { return ScreenShows(title_bar); },
                        base::TimeDelta::FromSeconds(10)));

  // Drag by the bar's left part, away from its close button, in steps.
  const QPoint before = dialog->pos();
  const QPoint grip = title_bar->mapToGlobal(
      QPoint(title_bar->width() / 4, title_bar->height() / 2));
  input->MoveTo(grip.x(), grip.y());
  input->Button(1, true);
  const QPoint way(-120, 90);
  for (int step = 1; step <= 6; ++step) {
    const QPoint to = grip + way * step / 6;
    input->MoveTo(to.x(), to.y());
    ASSERT_TRUE(
        PumpUntil([&] { return dialog->pos() == before + way * step / 6; },
                  base::TimeDelta::FromSeconds(10)))
        << step;
  }
  input->Button(1, false);
  // No frame from the window manager around it. Checked after a move:
  // until the window first moves, Qt may still hold frame margins it worked
  // out while the window manager was taking the window in.
  EXPECT_EQ(dialog->geometry(), dialog->frameGeometry());
  ASSERT_TRUE(PumpUntil([&] { return ScreenShows(title_bar); },
                        base::TimeDelta::FromSeconds(10)));

  // The close button closes it.
  const QPoint button = close->mapToGlobal(close->rect().center());
  input->MoveTo(button.x(), button.y());
  input->Button(1, true);
  input->Button(1, false);
  EXPECT_TRUE(PumpUntil([&] { return !dialog->isVisible(); },
                        base::TimeDelta::FromSeconds(10)));
}

}  // namespace
}  // namespace conf
