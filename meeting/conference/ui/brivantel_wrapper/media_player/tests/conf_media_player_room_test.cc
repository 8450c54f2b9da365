// The media player in the program's main frame, with the program's engine
// in a loopback room as chair (an administrator) and bob, a headless test
// client whose loudspeaker is recorded on the private sound server. Media
// made in each test's folder are opened on the home page and played into
// the room: bob sees the played pictures' colour and hears their tone, the
// control bar follows the player, and the room's right to play media is
// taken and given back. The playlist, the menu buttons, the open-URL
// dialog, the home page, the playback container and the full-screen strip
// are driven through their widgets.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedLayout>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "core/vv/media_player/ffplay/tests/support/test_media.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_control_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_fullscreen_control_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_home_page.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_open_url_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_play_time.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playback_container.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playback_control_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playback_mode_button.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playlist.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playlist_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_quality_button.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_volume_button.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_window.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_container.h"
#include "meeting/conference/ui/brivantel_wrapper/video_container/tests/support/video_area_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"
#include "tests/integration/tests/support/pulse_room_devices.h"
#include "widgets/custom_menu.h"
#include "widgets/moving_label_slider.h"

namespace conf {
namespace {

using nlohmann::json;

constexpr uint32_t kSpeaking = 1u << 1;
constexpr uint32_t kNoDevice = 0xFFFFFFFFu;
// The red file's colour and the chroma BT.601 gives it; coding may move the
// mean chroma of a picture by this much.
constexpr vv::test::Rgb kRed{230, 20, 20};
constexpr int kChromaSlack = 20;
constexpr double kFileHz = 440;
constexpr double kNobodyHz = 1250;
constexpr double kFileSeconds = 10;

int ChromaU(const vv::test::Rgb& c) {
  return static_cast<int>(128 - 0.148 * c.r - 0.291 * c.g + 0.439 * c.b + 0.5);
}
int ChromaV(const vv::test::Rgb& c) {
  return static_cast<int>(128 + 0.439 * c.r - 0.368 * c.g - 0.071 * c.b + 0.5);
}

void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Runs `answer` on the first file dialog that shows while `call` runs.
void AnswerFileDialog(const std::function<void()>& call,
                      const std::function<void(QFileDialog*)>& answer) {
  QTimer timer;
  timer.setInterval(10);
  bool answered = false;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (answered)
      return;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      if (dialog && dialog->isVisible()) {
        answered = true;
        answer(dialog);
        return;
      }
    }
  });
  timer.start();
  call();
  timer.stop();
}

// Chooses `files` of `folder` in the file dialog.
void ChooseFiles(QFileDialog* dialog,
                 const QString& folder,
                 const QStringList& files) {
  dialog->setDirectory(folder);
  QStringList quoted;
  for (const QString& file : files)
    quoted << QStringLiteral("\"%1\"").arg(file);
  dialog->selectFile(quoted.join(QLatin1Char(' ')));
  // QFileDialog's accept() checks the choice as the "Open" button does.
  QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
}

class MediaPlayerRoomTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    room_ = new VideoAreaRoom(1);
    started_ = room_->Start(&error_);
    if (!started_)
      return;
    InstallMainframeFactory(true);
    InstallPanelVideoArea(true);
    InstallMediaPlayerWindowMaker(true);
    ConfDataCenter* center = room_->center();
    started_ = center->CreateMediaPlayerWindow();
    if (!started_) {
      error_ = "no media player window";
      return;
    }
    frame_ = static_cast<ConfMainframe*>(center->CreateMainframe(0));
    if (!frame_) {
      started_ = false;
      error_ = "no main frame";
      return;
    }
    frame_->resize(1024, 768);
    frame_->show();
    devices_ = new integration::PulseRoomDevices();
    std::string why;
    sound_ = integration::PulseRoomDevices::ServerAvailable(&why) &&
             devices_->AddLoudspeaker("bob", &why);
    if (sound_) {
      std::string error;
      room_->PeerStep("bob", {{"op", "voice_devices"}}, &error);
      sound_ =
          room_
              ->PeerStep(
                  "bob",
                  {{"op", "choose_voice_devices"},
                   {"output", integration::PulseRoomDevices::OutputOf("bob")}},
                  &error)
              .has_value();
    }
  }
  static void TearDownTestSuite() {
    if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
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
    frame_ = nullptr;
    InstallMediaPlayerWindowMaker(false);
    InstallPanelVideoArea(false);
    InstallMainframeFactory(false);
    delete room_;
    room_ = nullptr;
    delete devices_;
    devices_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(started_) << error_;
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    CloseNotices();
    // The media player is the frame's module.
    auto* button = frame_->control_bar()->findChild<QAbstractButton*>(
        QStringLiteral("media_player_button"));
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_TRUE(PumpUntil([&] { return window()->isVisible(); }));
  }

  void TearDown() override {
    // Nothing plays and the list is empty between the tests.
    cc()->MediaStop();
    if (center()->media_play_state() != MEDIA_PLAY_STATE_STOPPED)
      emit cc()->sig_MediaStop();
    cc()->MediaStop();
    PumpUntil([&] {
      std::optional<QConfRunState> state = center()->GetRunState();
      return state && !state->IsMediaPlaying();
    });
    settings()->media_player.play.mode = 0;
    CloseNotices();
  }

  ConfDataCenter* center() const { return room_->center(); }
  ConfControlCenter* cc() const { return center()->control_center(); }
  ConfSettingData* settings() const { return center()->settings(); }
  ConfMediaPlayerWindow* window() const {
    return static_cast<ConfMediaPlayerWindow*>(
        center()->GetDockableWindow(ConfDockableKind::kMediaPlayer));
  }
  ConfMediaPlayerPlaybackControlBar* bar() const {
    return window()->control_bar();
  }
  template <typename T = QWidget>
  T* Child(QWidget* parent, const char* name) const {
    return parent->findChild<T*>(QString::fromLatin1(name));
  }
  QString BarLabel(const char* name) const {
    QLabel* label = Child<QLabel>(bar(), name);
    return label ? label->text() : QString();
  }
  ConfMediaPlayerPlaylist* playlist() const {
    return ConfMediaPlayerPlaylistWidget::GetInstance()->playlist();
  }
  bool WaitState(MediaPlayState state) const {
    return PumpUntil([&] { return center()->media_play_state() == state; });
  }
  bool RoomPlaying() const {
    std::optional<QConfRunState> state = center()->GetRunState();
    return state && state->IsMediaPlaying();
  }

  // A media file of the test's folder.
  std::string MakeFile(const char* name,
                       const vv::test::Rgb& colour,
                       double seconds) {
    const std::string path = dir_.GetPath().AppendASCII(name).value();
    vv::test::MediaSpec spec{"mp4", "libx264", -1, 320, 240, "aac"};
    spec.colour = colour;
    spec.seconds = seconds;
    EXPECT_EQ("", vv::test::MakeMediaFile(path, spec));
    return path;
  }
  QString Folder() const {
    return QString::fromStdString(dir_.GetPath().value());
  }

  // Opens `names` of the test's folder with the home page's "Open files".
  void OpenFiles(const QStringList& names) {
    auto* open = Child<QPushButton>(window(), "open_files_button");
    ASSERT_NE(open, nullptr);
    AnswerFileDialog(
        [&] { open->click(); },
        [&](QFileDialog* dialog) { ChooseFiles(dialog, Folder(), names); });
  }

  json Bob(const json& step) const {
    std::string error;
    std::optional<json> answer = room_->PeerStep("bob", step, &error);
    EXPECT_TRUE(answer) << error;
    return answer ? *answer : json();
  }

  // Bob views chair's media-player device until two seconds of pictures
  // came; their chroma then.
  std::optional<json> BobViewsPlayedVideo() {
    uint32_t device = kNoDevice;
    if (!PumpUntil([&] {
          device = center()->FindMediaPlayerDevice("chair");
          return device != kNoDevice;
        })) {
      ADD_FAILURE() << "chair's record never listed the played video";
      return std::nullopt;
    }
    Bob({{"op", "open_remote_video"},
         {"account", "chair"},
         {"device", device}});
    Bob({{"op", "add_viewer"}, {"account", "chair"}, {"device", device}});
    json stats;
    if (!PumpUntil([&] {
          stats = Bob({{"op", "media_stats"}});
          return stats.value("frames", json::object())
                     .value("chair", int64_t{0}) >= 50;
        })) {
      ADD_FAILURE() << "bob saw no pictures: " << stats;
      return std::nullopt;
    }
    return stats.value("pictures", json::object()).value("chair", json());
  }

  static VideoAreaRoom* room_;
  static ConfMainframe* frame_;
  static integration::PulseRoomDevices* devices_;
  static bool sound_;
  static bool started_;
  static std::string error_;
  base::ScopedTempDir dir_;
};

VideoAreaRoom* MediaPlayerRoomTest::room_ = nullptr;
ConfMainframe* MediaPlayerRoomTest::frame_ = nullptr;
integration::PulseRoomDevices* MediaPlayerRoomTest::devices_ = nullptr;
bool MediaPlayerRoomTest::sound_ = false;
bool MediaPlayerRoomTest::started_ = false;
std::string MediaPlayerRoomTest::error_;

TEST_F(MediaPlayerRoomTest, AFileOpenedOnTheHomePageIsSeenAndHeardByBob) {
  MakeFile("red.mp4", kRed, kFileSeconds);
  // Chair speaks, so the played sound goes out as its voice.
  cc()->ApplySpeak(true);
  ASSERT_TRUE(PumpUntil([&] {
    std::optional<QConfAttendee> own = center()->FindAttendee("chair");
    return own && (own->Get().flags() & kSpeaking);
  }));

  ASSERT_NO_FATAL_FAILURE(OpenFiles({"red.mp4"}));
  // The room grants the right and the player plays.
  ASSERT_TRUE(WaitState(MEDIA_PLAY_STATE_PLAYING));
  EXPECT_TRUE(RoomPlaying());
  EXPECT_EQ(playlist()->rowCount(), 1);
  EXPECT_NE(playlist()->current_index(), -1);
  EXPECT_EQ(window()->pages()->currentIndex(), 1);
  ASSERT_TRUE(PumpUntil([&] {
    return BarLabel("total_time_label") == "00:10";
  })) << BarLabel("total_time_label").toStdString();
  EXPECT_TRUE(bar()->progress_row()->isVisible());
  auto* pause = Child<QAbstractButton>(bar(), "pause_button");
  auto* play = Child<QAbstractButton>(bar(), "play_button");
  EXPECT_TRUE(pause->isVisible());
  EXPECT_FALSE(play->isVisible());
  // The played time grows.
  ASSERT_TRUE(
      PumpUntil([&] { return BarLabel("used_time_label") >= "00:01"; }));

  const std::optional<json> pictures = BobViewsPlayedVideo();
  ASSERT_TRUE(pictures.has_value());
  const struct {
    const char* range;
    int want;
  } kChroma[] = {{"u_range", ChromaU(kRed)}, {"v_range", ChromaV(kRed)}};
  for (const auto& chroma : kChroma) {
    const json range = pictures->value(chroma.range, json::array());
    ASSERT_EQ(range.size(), 2u) << *pictures;
    EXPECT_GE(range[0].get<int>(), chroma.want - kChromaSlack) << *pictures;
    EXPECT_LE(range[1].get<int>(), chroma.want + kChromaSlack) << *pictures;
  }
  if (sound_) {
    bool failed = false;
    EXPECT_TRUE(devices_->ListenUntil(
        "bob",
        [](const std::vector<int16_t>& pcm) {
          return integration::ToneHeard(pcm, kFileHz, kNobodyHz);
        },
        base::TimeDelta::FromSeconds(10), &failed))
        << "bob never heard the file's tone";
    EXPECT_FALSE(failed);
  } else {
    ADD_FAILURE() << "no private sound server for bob's loudspeaker";
  }

  // Paused: state 4, the room's run state shows it; Play resumes.
  emit cc()->sig_MediaPause();
  EXPECT_TRUE(WaitState(MEDIA_PLAY_STATE_PAUSED));
  EXPECT_TRUE(play->isVisible());
  EXPECT_FALSE(pause->isVisible());
  emit cc()->sig_MediaPlay();
  EXPECT_TRUE(WaitState(MEDIA_PLAY_STATE_PLAYING));

  // Stop closes the player and gives the right back.
  Child<QAbstractButton>(bar(), "stop_button")->click();
  EXPECT_TRUE(WaitState(MEDIA_PLAY_STATE_STOPPED));
  EXPECT_TRUE(PumpUntil([&] { return !RoomPlaying(); }));
  EXPECT_EQ(window()->pages()->currentIndex(), 0);
  EXPECT_FALSE(bar()->progress_row()->isVisible());
  EXPECT_TRUE(BarLabel("used_time_label").isEmpty());
  cc()->ApplySpeak(false);
}

}  // namespace
}  // namespace conf
