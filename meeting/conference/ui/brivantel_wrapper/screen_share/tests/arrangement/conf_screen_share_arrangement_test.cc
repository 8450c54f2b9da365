// The control center's screen share on a real X server (one 1280 x 720
// screen) under openbox with xcompmgr, with the program's data center and
// primary frame in a room of the loopback servers and headless peers that
// share and watch: the own share granted by the room steps the frame aside
// (unmapped on the X server), floats the video area, puts the tool bar at
// the top centre and lets the notes lie over the shared screen, and its
// end brings everything back, each in the order of the signals; a shared
// window is mapped, raised and made active, a screen share touches no
// window; a follower of another's synchronisation takes the syncer's
// layout back; another's share is watched at once or after a prompt,
// hidden and shown again; the share's settings reach the engine and the
// file only on a change; the peer's picture shows the program's own
// windows only when they are shared.
#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "meeting/conference/common/attendee_wrapper.h"
#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_screen_tables.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_tool_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_view_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/conf_screen_share_window_set.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/notepads_follower.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/notepads_window.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/tests/share_room_peers.h"
#include "meeting/conference/ui/brivantel_wrapper/screen_share/tests/share_x_client.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/conf_popup_video_container_window.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/integration/tests/support/client_process.h"
#include "tests/integration/tests/support/room_entry_step.h"
#include "tests/xvfb/screen_grab.h"
#include "tests/xvfb/xvfb_environment.h"

namespace conf {
namespace {

using nlohmann::json;
using CC = ConfControlCenter;
using Bar = ConfScreenShareToolWidget;

const XvfbEnvironment* const kDisplay =
    InstallXvfbEnvironment({.width = 1280,
                            .height = 720,
                            .window_manager = true,
                            .compositing = true});

constexpr QRgb kTint = qRgb(200, 40, 120);
constexpr QRgb kOtherTint = qRgb(40, 180, 60);
const QString kViewPrompt = QStringLiteral(
    "At present, the conference room is sharing the screen. Click the "
    "'screen sharing' button to view it.");

void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

bool NearJson(const json& color, QRgb expected) {
  return color.is_array() && color.size() == 3 &&
         std::abs(color[0].get<int>() - qRed(expected)) < 40 &&
         std::abs(color[1].get<int>() - qGreen(expected)) < 40 &&
         std::abs(color[2].get<int>() - qBlue(expected)) < 40;
}

bool Near(QRgb pixel, QRgb expected) {
  return std::abs(qRed(pixel) - qRed(expected)) < 40 &&
         std::abs(qGreen(pixel) - qGreen(expected)) < 40 &&
         std::abs(qBlue(pixel) - qBlue(expected)) < 40;
}

QRgb ScreenPixel(int x, int y) {
  const QImage image = GrabScreenRect(QRect(x, y, 1, 1));
  return image.isNull() ? 0 : image.pixel(0, 0);
}

// The screen-share signals as they come, one text each.
class SignalLog {
 public:
  explicit SignalLog(CC* control) {
    connections_ = {
        QObject::connect(control, &CC::sig_VisibleFrame,
                         [this](int frame, bool visible) {
                           Add("VisibleFrame", frame, visible);
                         }),
        QObject::connect(control, &CC::sig_PopupVideoContainer,
                         [this](int frame, bool popup) {
                           Add("PopupVideoContainer", frame, popup);
                         }),
        QObject::connect(control, &CC::sig_PopupTextMessage,
                         [this](int frame, bool popup) {
                           Add("PopupTextMessage", frame, popup);
                         }),
        QObject::connect(control, &CC::sig_ScreenShareNotepads,
                         [this](bool show) { Add("Notepads", -1, show); }),
        QObject::connect(control, QOverload<bool>::of(&CC::sig_ScreenShare),
                         [this](bool start) { Add("ScreenShare", -1, start); }),
        QObject::connect(control, &CC::sig_ScreenShareView,
                         [this](const std::string& sharer, bool view) {
                           Add("View " + sharer, -1, view);
                         }),
        QObject::connect(control, &CC::sig_ScreenShareHideView,
                         [this](const std::string& sharer, bool hide) {
                           Add("HideView " + sharer, -1, hide);
                         }),
        QObject::connect(control, &CC::sig_ScreenShareViewFullScreen,
                         [this](bool full) { Add("FullScreen", -1, full); }),
    };
  }
  ~SignalLog() {
    for (const QMetaObject::Connection& connection : connections_)
      QObject::disconnect(connection);
  }
  std::vector<std::string> entries;

 private:
  void Add(const std::string& name, int frame, bool on) {
    entries.push_back(name + (frame >= 0 ? " " + std::to_string(frame) : "") +
                      (on ? " on" : " off"));
  }
  std::vector<QMetaObject::Connection> connections_;
};

// A window of the program itself, in one colour, above the others.
std::unique_ptr<QWidget> OwnTintWindow(const QRect& where, QRgb rgb) {
  auto window = std::make_unique<QWidget>(
      nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  window->setObjectName(QStringLiteral("own_tint_window"));
  QPalette palette = window->palette();
  palette.setColor(QPalette::Window, QColor(rgb));
  window->setPalette(palette);
  window->setAutoFillBackground(true);
  window->setGeometry(where);
  window->show();
  return window;
}

class ScreenShareArrangementTest : public AvRoomTest {
 public:
  void DescribeRoom(testserver::RoomDescription* room) override {
    room->roles["carol"] = 0;
  }
  void SetUp() override {
    ASSERT_TRUE(kDisplay->window_manager_ready());
    ASSERT_TRUE(kDisplay->compositor_ready());
    InstallScreenShareNotepads();
    InstallScreenShareWindows();
    AvRoomTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    Enter("chair");
    if (HasFatalFailure())
      return;
    x_ = std::make_unique<XClient>();
    ASSERT_TRUE(x_->ok());
    CloseNotices();
    InstallMainframeFactory(true);
    InstallPanelVideoArea(true);
    frame_ = static_cast<ConfMainframe*>(center()->CreateMainframe(0));
    ASSERT_NE(frame_, nullptr);
    frame_->show();
    ASSERT_TRUE(PumpUntil([&] { return Viewable(frame_); }));
  }

  void TearDown() override {
    if (center() && control()) {
      if (control()->IsOwnScreenShareArranged())
        control()->ScreenShare(false);
      if (server_ && server_->ScreenSharer("chair"))
        PumpUntil([&] { return !server_->ScreenSharer("chair"); });
    }
    peers_.Clear();
    Bar::CloseInstance();
    delete ConfScreenShareViewWidget::GetInstance(false);
    if (NotepadsWindow* notes = NotepadsWindow::Find())
      notes->CloseNotepads();
    own_windows_.clear();
    FlushDeletes();
    if (frame_) {
      center()->SetLeavingConference(true);
      frame_->close();
      FlushDeletes();
      center()->SetLeavingConference(false);
    }
    InstallPanelVideoArea(false);
    InstallMainframeFactory(false);
    CloseNotices();
    x_.reset();
    AvRoomTest::TearDown();
    InstallScreenShareWindows(false);
    InstallScreenShareNotepads(false);
  }

  integration::ClientProcess* EnterPeer(const std::string& account) {
    return peers_.Enter(*server_, room_, account);
  }

  bool Viewable(QWidget* widget) {
    return widget && x_->Viewable(static_cast<xcb_window_t>(widget->winId()));
  }
  QRect XRect(QWidget* widget) {
    return x_->RootRect(static_cast<xcb_window_t>(widget->winId()));
  }
  static ConfPopupVideoContainerWindow* Floating() {
    return ConfPopupVideoContainerWindow::GetInstance(false);
  }

  // Asks the room for the own share of screen 0 or of `window`; true once
  // the room's grant has arranged the windows (the control bar's path).
  bool ShareOwn(uint32_t window) {
    if (control()->RequestScreenShare(window != 0,
                                      static_cast<int32_t>(window)) != 0) {
      return false;
    }
    return PumpUntil([&] {
      return server_->ScreenSharer("chair").has_value() &&
             control()->IsOwnScreenShareArranged();
    });
  }

  // The own share's end as the control bar's button asks it.
  bool StopOwnFromTheControlBar() {
    control()->ScreenShare();
    return PumpUntil([&] { return !server_->ScreenSharer("chair"); });
  }

  // The peer's next picture of chair's share whose colours pass `test`;
  // `seen` (when given) gets how many pictures came and the colours of the
  // last one.
  bool PeerSees(integration::ClientProcess* peer,
                const std::function<bool(const json&)>& test,
                std::string* seen = nullptr) {
    int pictures = 0;
    json last;
    std::optional<json> picture = peer->WaitFor(
        [&](const json& line) {
          if (!integration::Event("share_picture",
                                  {{"account", "chair"}})(line)) {
            return false;
          }
          ++pictures;
          last = line["colors"];
          return test(line["colors"]);
        },
        base::TimeDelta::FromSeconds(60));
    if (seen) {
      *seen = std::to_string(pictures) + " pictures, the last " +
              (last.is_null() ? std::string("none") : last.dump());
    }
    return picture.has_value();
  }

  // What the X server shows of the own windows, for failure messages.
  std::string DescribeWindows() {
    const auto rect = [&](QWidget* widget) {
      if (!widget)
        return std::string("none");
      const QRect r = XRect(widget);
      return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
             std::to_string(r.width()) + "x" + std::to_string(r.height()) +
             (Viewable(widget) ? " viewable" : " unmapped");
    };
    return "frame " + rect(frame_) + ", floating video " + rect(Floating()) +
           ", tool bar " + rect(Bar::FindInstance()) + ", notes " +
           rect(NotepadsWindow::Find());
  }

  QWidget* AddOwnWindow(const QRect& where, QRgb rgb) {
    own_windows_.push_back(OwnTintWindow(where, rgb));
    QWidget* window = own_windows_.back().get();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(PumpUntil([&] { return Viewable(window); }));
    return window;
  }

  std::unique_ptr<XClient> x_;
  ConfMainframe* frame_ = nullptr;
  std::vector<std::unique_ptr<QWidget>> own_windows_;
  ShareRoomPeers peers_;
};

// Screen 0 shared: the frame steps aside, the video area floats, the tool
// bar sits at the top centre, the peer sees the program's tinted window
// (its own windows shared), the notes cover the shared screen; the control
// bar's button ends it all, in the order of the signals.
TEST_F(ScreenShareArrangementTest, TheOwnScreenShareStepsAsideAndComesBack) {
  control()->ShareOwnerUIWhenScreenShare(true);
  AddOwnWindow(QRect(100, 300, 300, 200), kTint);
  integration::ClientProcess* bob = EnterPeer("bob");
  ASSERT_TRUE(bob->Step(
      {{"op", "view_share"}, {"account", "chair"}, {"points", {{250, 400}}}}));

  SignalLog log(control());
  ASSERT_TRUE(ShareOwn(0));
  EXPECT_EQ(log.entries, (std::vector<std::string>{"VisibleFrame 0 off",
                                                   "PopupVideoContainer 0 on",
                                                   "ScreenShare on"}));
  Bar* bar = Bar::FindInstance();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->sharer(), "chair");
  // At the top over the middle (centred at the width it was first shown
  // with): out, or folded to its strip once the pointer has stayed away
  // for a while (a loaded machine may get there first).
  ASSERT_TRUE(PumpUntil([&] {
    const QRect place = XRect(bar);
    return !Viewable(frame_) && Viewable(Floating()) && Viewable(bar) &&
           place.left() < 640 && place.right() > 640 && place.y() <= 0 &&
           place.bottom() >= 0;
  })) << DescribeWindows();
  EXPECT_TRUE(Floating()->isVisible());
  std::string seen;
  EXPECT_TRUE(PeerSees(
      bob, [](const json& colors) { return NearJson(colors[0], kTint); },
      &seen))
      << seen << "; " << DescribeWindows() << "; at (250,400) here " << std::hex
      << ScreenPixel(250, 400);

  // The notes over the whole shared screen.
  control()->ShowScreenShareNotepads(true);
  NotepadsWindow* notes = NotepadsWindow::Find();
  ASSERT_NE(notes, nullptr);
  ASSERT_TRUE(PumpUntil([&] {
    return XRect(notes) == QGuiApplication::primaryScreen()->geometry();
  })) << DescribeWindows();

  log.entries.clear();
  ASSERT_TRUE(StopOwnFromTheControlBar())
      << "the room still has chair sharing: "
      << server_->ScreenSharer("chair").has_value();
  EXPECT_EQ(log.entries,
            (std::vector<std::string>{
                "VisibleFrame 0 on", "PopupVideoContainer 0 off",
                "PopupTextMessage 0 off", "Notepads off", "ScreenShare off"}));
  EXPECT_EQ(Bar::FindInstance(), nullptr);
  EXPECT_EQ(NotepadsWindow::Find(), nullptr);
  EXPECT_FALSE(control()->IsOwnScreenShareArranged());
  ASSERT_TRUE(PumpUntil([&] { return Viewable(frame_); })) << DescribeWindows();
  EXPECT_TRUE(Floating() == nullptr || !Floating()->isVisible());
}

// A shared window is mapped again, put on top and made active; a screen
// share leaves a minimised window as it is.
TEST_F(ScreenShareArrangementTest, ASharedWindowIsBroughtUpAndNoOtherIs) {
  struct Case {
    const char* name;
    bool share_window;
  } const kCases[] = {
      {"a minimised window shared", true},
      {"the screen shared", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const xcb_window_t plain =
        x_->AddWindow(QRect(300, 200, 400, 300), kOtherTint, false);
    const xcb_window_t cover =
        x_->AddWindow(QRect(250, 150, 500, 400), kTint, false);
    ASSERT_TRUE(PumpUntil([&] {
      return x_->WmState(plain) == kNormalState && x_->Viewable(plain) &&
             x_->Viewable(cover);
    }));
    x_->Iconify(plain);
    ASSERT_TRUE(PumpUntil([&] {
      return x_->WmState(plain) == kIconicState && !x_->Viewable(plain);
    }));
    ASSERT_TRUE(ShareOwn(c.share_window ? plain : 0));
    if (c.share_window) {
      ASSERT_TRUE(PumpUntil([&] {
        const std::vector<uint32_t> stacking = x_->Stacking();
        const auto at = [&](uint32_t w) {
          return std::find(stacking.begin(), stacking.end(), w) -
                 stacking.begin();
        };
        return x_->WmState(plain) == kNormalState && x_->Viewable(plain) &&
               at(plain) > at(cover) && x_->Active() == plain;
      }));
    } else {
      // Nothing is touched: still minimised once the own windows settled.
      ASSERT_TRUE(PumpUntil([&] { return Viewable(Bar::FindInstance()); }));
      EXPECT_EQ(x_->WmState(plain), kIconicState);
      EXPECT_FALSE(x_->Viewable(plain));
    }
    ASSERT_TRUE(StopOwnFromTheControlBar());
    x_->DestroyWindow(plain);
    x_->DestroyWindow(cover);
  }
}

// A shared window that no longer exists is skipped: the windows are
// arranged all the same.
TEST_F(ScreenShareArrangementTest, AGoneSharedWindowIsSkipped) {
  const xcb_window_t gone =
      x_->AddWindow(QRect(300, 200, 400, 300), kOtherTint, false);
  x_->DestroyWindow(gone);
  SSProvider* provider = EngineSSProvider();
  ASSERT_NE(provider, nullptr);
  provider->SelectCapturer(0);
  ASSERT_FALSE(provider->IsShareScreen());
  center()->set_screen_share_source(static_cast<int64_t>(gone));
  SignalLog log(control());
  control()->ScreenShare(true);
  EXPECT_TRUE(control()->IsOwnScreenShareArranged());
  EXPECT_EQ(log.entries.back(), "ScreenShare on");
  ASSERT_TRUE(PumpUntil([&] { return !Viewable(frame_); }));
  control()->ScreenShare(false);
  EXPECT_FALSE(control()->IsOwnScreenShareArranged());
  ASSERT_TRUE(PumpUntil([&] { return Viewable(frame_); }));
}

// The own share's end: a follower of another's synchronisation takes the
// syncer's layout back before sig_ScreenShare(false); without
// synchronisation the local layout stays.
TEST_F(ScreenShareArrangementTest, AFollowerTakesTheSyncersLayoutBack) {
  integration::ClientProcess* bob = EnterPeer("bob");
  ASSERT_TRUE(bob->Step({{"op", "apply_sync_right"}, {"apply", true}}));
  struct Case {
    const char* name;
    bool synchronised;
    int layout_at_end;
  } const kCases[] = {
      {"unsynchronised", false, 4},
      {"following bob", true, 16},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    if (c.synchronised) {
      ASSERT_EQ(0, control()->AuthorizeSync("bob", true));
      ASSERT_TRUE(PumpUntil([&] {
        const QConfSyncState sync = engine()->GetConfSyncState();
        return sync.Get().syncing() && sync.Get().syncer() == "bob";
      }));
      // Bob's client sends a layout only once its own record carries the
      // syncer's flag, which can reach it after chair's engine has it.
      std::optional<json> state;
      ASSERT_TRUE(PumpUntil([&] {
        state = bob->Step({{"op", "state"}});
        return state &&
               ((*state)["own"].value("flags", 0u) & kAttendeeSync) != 0;
      })) << (state ? state->dump() : std::string("no answer"));
      const std::optional<json> sent = bob->Step(
          {{"op", "send_sync_state"},
           {"data",
            {{"frames", json::array({{{"frame_index", 0},
                                      {"layout", 16},
                                      {"cell_count", 4},
                                      {"open_videos", json::array()}}})}}}});
      ASSERT_TRUE(sent && sent->value("result", -1) == 0)
          << (sent ? sent->dump() : std::string("no answer"));
      ASSERT_TRUE(PumpUntil([&] {
        return engine()->GetConfSyncState().Get().data().frames_size() > 0;
      }));
    }
    ASSERT_TRUE(ShareOwn(0));
    // The arrangement changed locally meanwhile.
    control()->ChangeLayout(0, static_cast<PvConferenceLayout>(4));
    ASSERT_TRUE(PumpUntil(
        [&] { return center()->screen_tables().GetFrameMainLayout(0) == 4; }));
    std::optional<int> layout_at_signal;
    const QMetaObject::Connection seen = QObject::connect(
        control(), QOverload<bool>::of(&CC::sig_ScreenShare), [&](bool start) {
          if (!start)
            layout_at_signal = center()->screen_tables().GetFrameMainLayout(0);
        });
    ASSERT_TRUE(StopOwnFromTheControlBar());
    QObject::disconnect(seen);
    EXPECT_EQ(layout_at_signal, c.layout_at_end);
  }
}

// Another participant shares a window: with automatic viewing the frame
// steps aside and the viewer shows the share at once; without, the frame
// stays, the prompt tells how to open it and the viewer holds the sharer
// hidden until the control bar's button shows it. Hidden and shown again,
// the windows follow; a second sharer keeps the tool bar.
TEST_F(ScreenShareArrangementTest, AnotherSharerIsWatchedAtOnceOrAfterAPrompt) {
  const xcb_window_t shared =
      x_->AddWindow(QRect(0, 0, 400, 300), kOtherTint, false);
  ASSERT_TRUE(PumpUntil([&] { return x_->Viewable(shared); }));
  struct Case {
    const char* name;
    bool automatic;
    const char* sharer;
  } const kCases[] = {{"viewed automatically", true, "bob"},
                      {"after the prompt", false, "carol"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string sharer = c.sharer;
    integration::ClientProcess* peer = EnterPeer(sharer);
    settings()->screen_share.auto_view_others_share = c.automatic;
    CloseNotices();
    SignalLog log(control());
    ASSERT_TRUE(peer->Step({{"op", "share_screen"},
                            {"mode", 0},
                            {"source", static_cast<int64_t>(shared)}}));
    ASSERT_TRUE(PumpUntil([&] {
      return !log.entries.empty() &&
             log.entries.back() == "View " + sharer + " on";
    }));
    ConfScreenShareViewWidget* viewer =
        ConfScreenShareViewWidget::GetInstance(false);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->sharers().count(sharer), 1u);
    Bar* bar = Bar::FindInstance();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->sharer(), sharer);
    if (c.automatic) {
      EXPECT_EQ(log.entries,
                (std::vector<std::string>{"VisibleFrame 0 off",
                                          "PopupVideoContainer 0 on",
                                          "View " + sharer + " on"}));
      EXPECT_EQ(PromptCount(kViewPrompt), 0u);
    } else {
      EXPECT_EQ(log.entries,
                std::vector<std::string>{"View " + sharer + " on"});
      ASSERT_EQ(PromptCount(kViewPrompt), 1u);
      for (const ShownPrompt& prompt : ShownPrompts()) {
        if (prompt.text == kViewPrompt) {
          EXPECT_EQ(prompt.title, QStringLiteral("Prompt"));
          EXPECT_TRUE(prompt.auto_close_ms == 0 ||
                      prompt.auto_close_ms == 15000);
        }
      }
      EXPECT_TRUE(Viewable(frame_));
      EXPECT_FALSE(viewer->isVisible());
      // The control bar's "Screen share" button shows it.
      log.entries.clear();
      control()->ScreenShare();
      EXPECT_EQ(log.entries,
                (std::vector<std::string>{
                    "VisibleFrame 0 off", "PopupVideoContainer 0 on",
                    "FullScreen on", "HideView " + sharer + " off"}));
    }
    ASSERT_TRUE(PumpUntil([&] {
      return !Viewable(frame_) && Viewable(viewer) &&
             Near(ScreenPixel(640, 360), kOtherTint);
    })) << Viewable(frame_)
        << Viewable(viewer) << " " << std::hex << ScreenPixel(640, 360) << " "
        << viewer->isFullScreen();

    // Hidden for a while, then shown again.
    log.entries.clear();
    control()->ScreenShareHideView(sharer, true);
    EXPECT_EQ(log.entries,
              (std::vector<std::string>{
                  "PopupVideoContainer 0 off", "PopupTextMessage 0 off",
                  "VisibleFrame 0 on", "HideView " + sharer + " on"}));
    ASSERT_TRUE(PumpUntil([&] {
      return Viewable(frame_) && !Viewable(viewer) && !Viewable(bar);
    }));
    control()->ScreenShareHideView(sharer, false);
    ASSERT_TRUE(PumpUntil([&] {
      return !Viewable(frame_) && Viewable(viewer) && Viewable(bar);
    }));

    // A second sharer's view keeps the bar of the first.
    control()->ScreenShareView("zed", true);
    EXPECT_EQ(Bar::FindInstance(), bar);
    EXPECT_EQ(bar->sharer(), sharer);
    control()->ScreenShareView("zed", false);
    FlushDeletes();

    ASSERT_TRUE(peer->Step({{"op", "stop_share"}}));
    ASSERT_TRUE(PumpUntil([&] {
      FlushDeletes();
      return ConfScreenShareViewWidget::GetInstance(false) == nullptr &&
             Bar::FindInstance() == nullptr && Viewable(frame_);
    }));
  }
}

// Each setting reaches the engine and the settings file only when it
// changes; the display mode tells its signal every time, the own windows'
// choice only on a change.
TEST_F(ScreenShareArrangementTest, SettingsChangeTheEngineAndTheFileOnlyOnce) {
  SSProvider* provider = EngineSSProvider();
  ASSERT_NE(provider, nullptr);
  int modes = 0;
  int owner = 0;
  const QMetaObject::Connection counted_modes =
      QObject::connect(control(), &CC::sig_ChangeScreenShareDisplayMode,
                       [&](PvShareDesktopDisplayModes) { ++modes; });
  const QMetaObject::Connection counted_owner = QObject::connect(
      control(), &CC::sig_ShareOwnerUIWhenScreenShare, [&](bool) { ++owner; });
  const ConfSettingData::ScreenShare& stored = settings()->screen_share;
  enum Told { kNothing, kModeEveryTime, kOwnerOnAChange };
  struct Case {
    const char* name;
    std::function<void(CC*, int)> apply;
    std::function<int()> engine_value;  // null: no engine value
    std::function<int()> stored_value;
    int value;
    Told told;
  };
  const std::vector<Case> kCases = {
      {"capture rate 9", [](CC* cc, int v) { cc->SetScreenShareCaptureFps(v); },
       [&] { return engine()->GetCaptureFrameRate(); },
       [&] { return stored.capture_fps; }, 9, kNothing},
      {"quality 55", [](CC* cc, int v) { cc->SetScreenShareEncodeQuality(v); },
       [&] { return provider->GetEncoderMode(); },
       [&] { return stored.encode_quality; }, 55, kNothing},
      {"share audio on", [](CC* cc, int v) { cc->EnableShareAudio(v != 0); },
       [&] { return provider->IsCaptureAudioShared() ? 1 : 0; },
       [&] { return stored.share_audio ? 1 : 0; }, 1, kNothing},
      {"display mode 2",
       [](CC* cc, int v) {
         cc->ChangeScreenShareDisplayMode(
             static_cast<PvShareDesktopDisplayModes>(v));
       },
       nullptr, [&] { return stored.display_mode; }, 2, kModeEveryTime},
      {"own windows shared",
       [](CC* cc, int v) { cc->ShareOwnerUIWhenScreenShare(v != 0); }, nullptr,
       [&] { return stored.share_owner_ui ? 1 : 0; }, 1, kOwnerOnAChange},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    modes = 0;
    owner = 0;
    ASSERT_NE(c.stored_value(), c.value);
    ASSERT_NO_FATAL_FAILURE(SaveAndAge());
    c.apply(control(), c.value);
    EXPECT_EQ(c.stored_value(), c.value);
    if (c.engine_value) {
      EXPECT_EQ(c.engine_value(), c.value);
    }
    EXPECT_TRUE(SavedFileRewritten());
    EXPECT_EQ(modes, c.told == kModeEveryTime ? 1 : 0);
    EXPECT_EQ(owner, c.told == kOwnerOnAChange ? 1 : 0);
    // The same value again: nothing saved; only the display mode tells.
    ASSERT_NO_FATAL_FAILURE(SaveAndAge());
    c.apply(control(), c.value);
    EXPECT_FALSE(SavedFileRewritten());
    EXPECT_EQ(c.stored_value(), c.value);
    EXPECT_EQ(modes, c.told == kModeEveryTime ? 2 : 0);
    EXPECT_EQ(owner, c.told == kOwnerOnAChange ? 1 : 0);
  }
  QObject::disconnect(counted_modes);
  QObject::disconnect(counted_owner);
}

// The peer's picture of the shared screen: the program's tinted window is
// blanked while its own windows are not shared, and shows once they are;
// another program's window shows in both.
TEST_F(ScreenShareArrangementTest, OwnWindowsReachThePeerOnlyWhenShared) {
  const xcb_window_t foreign =
      x_->AddWindow(QRect(800, 400, 200, 150), kOtherTint, false);
  ASSERT_TRUE(PumpUntil([&] { return x_->Viewable(foreign); }));
  AddOwnWindow(QRect(100, 300, 300, 200), kTint);
  integration::ClientProcess* bob = EnterPeer("bob");
  ASSERT_TRUE(bob->Step({{"op", "view_share"},
                         {"account", "chair"},
                         {"points", {{250, 400}, {900, 475}}}}));
  ASSERT_FALSE(settings()->screen_share.share_owner_ui);
  ASSERT_TRUE(ShareOwn(0));
  EXPECT_TRUE(PeerSees(bob, [](const json& colors) {
    return NearJson(colors[0], qRgb(0, 0, 0)) &&
           NearJson(colors[1], kOtherTint);
  })) << bob->Transcript();
  control()->ShareOwnerUIWhenScreenShare(true);
  EXPECT_TRUE(PeerSees(bob, [](const json& colors) {
    return NearJson(colors[0], kTint) && NearJson(colors[1], kOtherTint);
  })) << bob->Transcript();
  control()->ShareOwnerUIWhenScreenShare(false);
  EXPECT_TRUE(PeerSees(bob, [](const json& colors) {
    return NearJson(colors[0], qRgb(0, 0, 0));
  })) << bob->Transcript();
}

// A participant who ends a share and shares again is watched again, in a
// viewer of its own, with the new share's picture.
TEST_F(ScreenShareArrangementTest, ASharerWhoSharesAgainIsWatchedAgain) {
  const xcb_window_t shared =
      x_->AddWindow(QRect(0, 0, 400, 300), kOtherTint, false);
  ASSERT_TRUE(PumpUntil([&] { return x_->Viewable(shared); }));
  settings()->screen_share.auto_view_others_share = true;
  integration::ClientProcess* bob = EnterPeer("bob");
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    CloseNotices();
    ASSERT_TRUE(bob->Step({{"op", "share_screen"},
                           {"mode", 0},
                           {"source", static_cast<int64_t>(shared)}}));
    ASSERT_TRUE(PumpUntil([&] {
      ConfScreenShareViewWidget* viewer =
          ConfScreenShareViewWidget::GetInstance(false);
      return viewer && viewer->sharers().count("bob") == 1 &&
             !Viewable(frame_) && Viewable(viewer) &&
             Near(ScreenPixel(640, 360), kOtherTint);
    })) << std::hex
        << ScreenPixel(640, 360) << " "
        << (ConfScreenShareViewWidget::GetInstance(false) != nullptr);
    ASSERT_TRUE(bob->Step({{"op", "stop_share"}}));
    ASSERT_TRUE(PumpUntil([&] {
      FlushDeletes();
      return ConfScreenShareViewWidget::GetInstance(false) == nullptr &&
             Bar::FindInstance() == nullptr && Viewable(frame_);
    }));
  }
}

}  // namespace
}  // namespace conf
