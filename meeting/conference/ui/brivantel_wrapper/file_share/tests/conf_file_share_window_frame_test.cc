// The file-share window in the program's primary main frame, in a room of
// the loopback servers: the control bar offers "File share" once the data
// center made the window, the module panel stacks it, and the button
// makes it the shown page of frame 0.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>

#include <string>

#include <gtest/gtest.h>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/file_share/conf_file_share_window.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_control_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_workspace.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_module_panel.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

TEST(FileShareWindowFrameTest, TheControlBarShowsTheWindowInTheModulePanel) {
  VideoAreaRoom room(1);
  std::string error;
  ASSERT_TRUE(room.Start(&error)) << error;
  InstallMainframeFactory(true);
  InstallPanelVideoArea(true);
  InstallFileShareWindowMaker(true);
  ConfDataCenter* center = room.center();
  ASSERT_TRUE(center->CreateFileShareWindow());
  auto* window = static_cast<ConfFileShareWindow*>(
      center->GetDockableWindow(ConfDockableKind::kFileShare));
  ASSERT_NE(window, nullptr);
  auto* frame = static_cast<ConfMainframe*>(center->CreateMainframe(0));
  ASSERT_NE(frame, nullptr);
  frame->resize(1024, 768);
  frame->show();

  auto* button = frame->control_bar()->findChild<QAbstractButton*>(
      QStringLiteral("file_share_button"));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "File share");
  EXPECT_TRUE(button->isEnabled());
  ASSERT_TRUE(PumpUntil([&] { return button->isVisible(); }));
  ConfModulePanel* panel = frame->workspace()->module_panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_GE(panel->indexOf(window), 0) << "stacked as a module page";
  button->click();
  ASSERT_TRUE(PumpUntil([&] { return window->isVisible(); }));
  EXPECT_EQ(panel->currentWidget(), window);
  EXPECT_EQ(window->frame_index(), 0);
  EXPECT_TRUE(button->isChecked());
  EXPECT_TRUE(window->button(ConfFileShareWindow::kShareButton)->isVisible());

  center->SetLeavingConference(true);
  frame->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  center->DestroyFileShareWindow();
  center->SetLeavingConference(false);
  InstallFileShareWindowMaker(false);
  InstallPanelVideoArea(false);
  InstallMainframeFactory(false);
}

}  // namespace
}  // namespace conf
