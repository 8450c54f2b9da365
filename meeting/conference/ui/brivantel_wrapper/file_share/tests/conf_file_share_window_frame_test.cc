// The file-share window in the program's primary main frame, in a room of
// the loopback servers: the control bar offers "File share" once the data
// center made the window, the module panel stacks it, and the button
// makes it the shown page of frame 0; a room that switches file sharing
// off gets neither.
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

// The room with one peer, the program's makers of the main frame, its
// video area and the file-share window; the frame is closed at the end.
class FileShareWindowFrameTest : public testing::Test {
 protected:
  void Start(bool disable_file_share) {
    room_.description().disable_file_share = disable_file_share;
    std::string error;
    ASSERT_TRUE(room_.Start(&error)) << error;
    InstallMainframeFactory(true);
    InstallPanelVideoArea(true);
    InstallFileShareWindowMaker(true);
  }
  ConfMainframe* MakeFrame() {
    frame_ = static_cast<ConfMainframe*>(center()->CreateMainframe(0));
    return frame_;
  }
  void TearDown() override {
    ConfDataCenter* center = room_.center();
    if (center) {
      center->SetLeavingConference(true);
      if (frame_)
        frame_->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
      center->DestroyFileShareWindow();
      center->SetLeavingConference(false);
    }
    InstallFileShareWindowMaker(false);
    InstallPanelVideoArea(false);
    InstallMainframeFactory(false);
  }
  ConfDataCenter* center() { return room_.center(); }

  VideoAreaRoom room_{1};
  ConfMainframe* frame_ = nullptr;
};

TEST_F(FileShareWindowFrameTest, TheControlBarShowsTheWindowInTheModulePanel) {
  ASSERT_NO_FATAL_FAILURE(Start(false));
  ASSERT_TRUE(center()->CreateFileShareWindow());
  auto* window = static_cast<ConfFileShareWindow*>(
      center()->GetDockableWindow(ConfDockableKind::kFileShare));
  ASSERT_NE(window, nullptr);
  ConfMainframe* frame = MakeFrame();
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
}

TEST_F(FileShareWindowFrameTest, ARoomWithoutFileSharingGetsNoWindowNorButton) {
  ASSERT_NO_FATAL_FAILURE(Start(true));
  EXPECT_FALSE(center()->CreateFileShareWindow());
  EXPECT_EQ(center()->GetDockableWindow(ConfDockableKind::kFileShare), nullptr);
  ConfMainframe* frame = MakeFrame();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->control_bar()->findChild<QAbstractButton*>(
                QStringLiteral("file_share_button")),
            nullptr);
}

}  // namespace
}  // namespace conf
