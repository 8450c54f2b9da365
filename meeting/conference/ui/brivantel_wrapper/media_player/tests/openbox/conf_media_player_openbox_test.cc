// The media player in the program's main frame on a real X server under
// the openbox window manager (one 1280 x 720 screen), with the program's
// engine in a loopback room: a file opened on the home page gets the own
// cell of the playback container, and over the full-screen frame the control
// strip stands 20 pixels from the window's right and 100 from its bottom, its
// opacity carried by the window's _NET_WM_WINDOW_OPACITY (no compositor blends
// it here).
#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QStackedLayout>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/scoped_temp_dir.h"
#include "core/vv/media_player/ffplay/tests/support/test_media.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_control_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_fullscreen_control_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playlist_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_window.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_container.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"
#include "widgets/tests/support/file_dialog_choice.h"

namespace conf {
namespace {

const XvfbEnvironment* const kDisplay = InstallXvfbEnvironment(
    {.width = 1280, .height = 720, .window_manager = true});

constexpr vv::test::Rgb kRed{230, 20, 20};

void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// The window's _NET_WM_WINDOW_OPACITY as a share of fully opaque; nullopt
// when the property is not there.
std::optional<double> WindowOpacityProperty(QWidget* window) {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  std::optional<double> share;
  if (!xcb_connection_has_error(connection)) {
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, 22, "_NET_WM_WINDOW_OPACITY"), nullptr);
    if (atom) {
      xcb_get_property_reply_t* reply = xcb_get_property_reply(
          connection,
          xcb_get_property(connection, 0,
                           static_cast<xcb_window_t>(window->winId()),
                           atom->atom, XCB_ATOM_CARDINAL, 0, 1),
          nullptr);
      if (reply && xcb_get_property_value_length(reply) == 4) {
        const uint32_t value =
            *static_cast<const uint32_t*>(xcb_get_property_value(reply));
        share = value / 4294967295.0;
      }
      free(reply);
      free(atom);
    }
  }
  xcb_disconnect(connection);
  return share;
}

class MediaPlayerOpenboxTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(kDisplay->window_manager_ready());
    std::string error;
    ASSERT_TRUE(room_.Start(&error)) << error;
    InstallMainframeFactory(true);
    InstallPanelVideoArea(true);
    InstallMediaPlayerWindowMaker(true);
    ASSERT_TRUE(room_.center()->CreateMediaPlayerWindow());
    frame_ = static_cast<ConfMainframe*>(room_.center()->CreateMainframe(0));
    ASSERT_NE(frame_, nullptr);
    frame_->resize(1024, 640);
    frame_->show();
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    // Qt's own file dialog, which the test answers, also where the desktop
    // would offer its native one.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  }
  void TearDown() override {
    if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
      emit center->control_center()->sig_MediaStop();
      center->SetLeavingConference(true);
      for (int key : center->GetMainframeKeys()) {
        if (ConfMainframeHost* frame = center->FindMainframe(key))
          frame->window()->close();
      }
      FlushDeletes();
      center->DestroyMediaPlayerWindow();
      delete ConfMediaPlayerPlaylistWidget::FindInstance();
      center->SetLeavingConference(false);
    }
    InstallMediaPlayerWindowMaker(false);
    InstallPanelVideoArea(false);
    InstallMainframeFactory(false);
    room_.Stop();
  }

  ConfMediaPlayerWindow* window() const {
    return static_cast<ConfMediaPlayerWindow*>(
        room_.center()->GetDockableWindow(ConfDockableKind::kMediaPlayer));
  }
  ConfControlCenter* cc() const { return room_.center()->control_center(); }

  // Opens the media player and plays `name` of the test's folder from the
  // home page's "Open files".
  void PlayFromHomePage(const QString& name) {
    auto* button = frame_->control_bar()->findChild<QAbstractButton*>(
        QStringLiteral("media_player_button"));
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_TRUE(PumpUntil([&] { return window()->isVisible(); }));
    // The room has answered the entry: chair may operate data.
    ASSERT_TRUE(PumpUntil([] { return IsDataOperationAllowed(); }));
    auto* open =
        window()->findChild<QPushButton*>(QStringLiteral("open_files_button"));
    ASSERT_NE(open, nullptr);
    QTimer timer;
    timer.setInterval(10);
    bool answered = false;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = widgets_testing::QtDialogOf<QFileDialog>(widget);
        if (answered || !dialog || !dialog->isVisible())
          continue;
        answered = true;
        dialog->setDirectory(QString::fromStdString(dir_.GetPath().value()));
        widgets_testing::ChooseInFileDialog(dialog, name);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
      }
    });
    timer.start();
    open->click();
    timer.stop();
    ASSERT_TRUE(answered);
    ASSERT_TRUE(PumpUntil([&] {
      return room_.center()->media_play_state() == MEDIA_PLAY_STATE_PLAYING;
    }));
  }

  VideoAreaRoom room_{0};
  ConfMainframe* frame_ = nullptr;
  base::ScopedTempDir dir_;
};

TEST_F(MediaPlayerOpenboxTest, TheOwnCellShowsThePlayedFileAndTheStripSits) {
  vv::test::MediaSpec spec{"mp4", "libx264", -1, 320, 240, "aac"};
  spec.colour = kRed;
  spec.seconds = 10;
  ASSERT_EQ("", vv::test::MakeMediaFile(
                    dir_.GetPath().AppendASCII("red.mp4").value(), spec));
  ASSERT_NO_FATAL_FAILURE(PlayFromHomePage(QStringLiteral("red.mp4")));
  EXPECT_EQ(window()->pages()->currentIndex(), 1);
  // The own played video has a cell of the playback container, with the
  // engine's renderer over its display window and the player's local
  // picture as its source.
  EXPECT_TRUE(PumpUntil([&] {
    VideoContainer* cell = window()->own_cell();
    auto* display =
        cell ? dynamic_cast<QWidget*>(cell->video()->native_window()) : nullptr;
    return display && display->isVisible() && display->width() > 0 &&
           cell->renderer() && cell->video_source() &&
           cell->device() == room_.center()->FindMediaPlayerDevice("chair");
  }));
  // The renderer draws the played red file into the cell on the screen,
  // although no peer views chair's media-player device.
  Chroma seen;
  EXPECT_TRUE(PumpUntil([&] {
    VideoContainer* cell = window()->own_cell();
    auto* display =
        cell ? dynamic_cast<QWidget*>(cell->video()->native_window()) : nullptr;
    if (!display)
      return false;
    const QRect inner =
        QRect(display->mapToGlobal(QPoint(0, 0)), display->size())
            .adjusted(display->width() / 4, display->height() / 4,
                      -display->width() / 4, -display->height() / 4);
    seen = MeanChroma(GrabScreenRect(inner));
    return seen.cr > 190 && seen.cb < 128;
  })) << "cb "
      << seen.cb << " cr " << seen.cr;

  // Not full screen: a click asks for the strip, which stays hidden.
  ConfMediaPlayerFullscreenControlWidget* strip = window()->strip();
  emit cc()->sig_ShowMediaPlayFullscreenControlWidget(true);
  EXPECT_FALSE(strip->isVisible());
  // Full screen: it fades in at its corner.
  frame_->showFullScreen();
  ASSERT_TRUE(PumpUntil([&] {
    return frame_->isFullScreen() &&
           frame_->geometry() == QGuiApplication::primaryScreen()->geometry();
  }));
  emit cc()->sig_ShowMediaPlayFullscreenControlWidget(true);
  ASSERT_TRUE(strip->isVisible());
  ASSERT_NE(strip->fade_in(), nullptr);
  const QPoint corner = window()->mapToGlobal(
      QPoint(window()->width() - ConfMediaPlayerWindow::kStripRightMargin,
             window()->height() - ConfMediaPlayerWindow::kStripBottomMargin));
  EXPECT_TRUE(PumpUntil([&] {
    const QRect placed = strip->frameGeometry();
    return placed.right() + 1 == corner.x() &&
           placed.bottom() + 1 == corner.y();
  })) << strip->frameGeometry().x()
      << "," << strip->frameGeometry().y() << " " << corner.x() << ","
      << corner.y();
  strip->fade_in()->setCurrentTime(400);
  EXPECT_TRUE(PumpUntil([&] {
    const std::optional<double> share = WindowOpacityProperty(strip);
    return share && *share > 0.3 && *share < 0.7;
  }));
  strip->fade_in()->setCurrentTime(
      ConfMediaPlayerFullscreenControlWidget::kFadeMs);
  EXPECT_TRUE(PumpUntil([&] {
    const std::optional<double> share = WindowOpacityProperty(strip);
    return !share || *share > 0.99;
  }));
  strip->FadeOut(true);
  EXPECT_FALSE(strip->isVisible());
  frame_->showNormal();
}

}  // namespace
}  // namespace conf
