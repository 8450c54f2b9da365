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
#include <QHostAddress>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedLayout>
#include <QStyle>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUdpSocket>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "core/vv/media_player/ffplay/tests/support/test_media.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/common/business/tests/support/business_test_client.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_common.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_setting_data.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_control_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_mainframe_factory.h"
#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_panel_video_area.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_fullscreen_control_widget.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_home_page.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_look.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_open_url_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_play_time.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playback_container.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playback_control_bar.h"
#include "meeting/conference/ui/brivantel_wrapper/media_player/conf_media_player_playback_display_window.h"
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
#include "widgets/tests/support/file_dialog_choice.h"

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
constexpr time_t kAgedSeconds = 1000000;
// The bit of an attendee's record while it holds the media-play right.
constexpr uint32_t kServerMediaPlayFlag = 0x200;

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
      auto* dialog = widgets_testing::QtDialogOf<QFileDialog>(widget);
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
  widgets_testing::ChooseInFileDialog(dialog, quoted.join(QLatin1Char(' ')));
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
    sound_ = integration::PulseRoomDevices::ServerAvailable(&sound_error_) &&
             devices_->AddLoudspeaker("bob", &sound_error_);
    if (sound_) {
      // Bob's client lists the new loudspeaker once the sound server has
      // told it of the device, a moment after the device is made.
      const std::string output = integration::PulseRoomDevices::OutputOf("bob");
      sound_ = PumpUntil([&] { return Lists("bob", output); });
      if (!sound_)
        sound_error_ = "bob's client never listed " + output;
    }
    if (sound_) {
      sound_ =
          room_
              ->PeerStep(
                  "bob",
                  {{"op", "choose_voice_devices"},
                   {"output", integration::PulseRoomDevices::OutputOf("bob")}},
                  &sound_error_)
              .has_value();
    }
  }
  // Whether `account`'s client lists an output device named `name`.
  static bool Lists(const std::string& account, const std::string& name) {
    std::string error;
    const std::optional<json> devices =
        room_->PeerStep(account, {{"op", "voice_devices"}}, &error);
    if (!devices)
      return false;
    for (const json& device : devices->value("outputs", json::array())) {
      if (device.value("name", std::string()).find(name) != std::string::npos)
        return true;
    }
    return false;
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
    if (ConfMediaPlayerPlaylistWidget* popup =
            ConfMediaPlayerPlaylistWidget::FindInstance()) {
      popup->hide();
    }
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
  // The button carries the theme's sheet `sheet`, and shows `picture`.
  static void ExpectLook(QPushButton* button,
                         const char* sheet,
                         const char* picture) {
    const QString text = MediaStyleSheet({sheet});
    EXPECT_FALSE(text.isEmpty()) << sheet;
    EXPECT_EQ(button->styleSheet(), text) << sheet;
    const QImage expected =
        QImage(MediaImagePath(picture))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(ShownPicture(button, expected.size()), expected) << picture;
  }
  static QImage ShownPicture(QPushButton* button, QSize size = QSize()) {
    // Polished again: the name may have been given after the sheet.
    button->style()->unpolish(button);
    button->style()->polish(button);
    return button->icon()
        .pixmap(size.isValid() ? size : button->iconSize())
        .toImage()
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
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

  // Bob (again) asks chair for its media-player device and views it until
  // two seconds of pictures came and the latest is in `colour`: a player
  // opened later lists a device of the same id, which bob's earlier
  // viewer shows once chair sends it again. The pictures' summary then.
  std::optional<json> BobViewsPlayedVideo(const vv::test::Rgb& colour) {
    uint32_t device = kNoDevice;
    if (!PumpUntil([&] {
          device = center()->FindMediaPlayerDevice("chair");
          return device != kNoDevice;
        })) {
      ADD_FAILURE() << "chair's record never listed the played video";
      return std::nullopt;
    }
    auto frames = [&] {
      return Bob({{"op", "media_stats"}})
          .value("frames", json::object())
          .value("chair", int64_t{0});
    };
    const int64_t before = frames();
    int polls = 0;
    json pictures;
    if (!PumpUntil([&] {
          if (polls++ % 25 == 0) {
            // Closed first: bob's client sends an open it holds only once.
            // A viewer bob has already is refused; that is fine here.
            std::string refused;
            room_->PeerStep("bob",
                            {{"op", "open_remote_video"},
                             {"account", "chair"},
                             {"device", device},
                             {"open", false}},
                            &refused);
            room_->PeerStep("bob",
                            {{"op", "open_remote_video"},
                             {"account", "chair"},
                             {"device", device}},
                            &refused);
            room_->PeerStep("bob",
                            {{"op", "add_viewer"},
                             {"account", "chair"},
                             {"device", device}},
                            &refused);
          }
          const json stats = Bob({{"op", "media_stats"}});
          pictures =
              stats.value("pictures", json::object()).value("chair", json());
          return stats.value("frames", json::object())
                         .value("chair", int64_t{0}) >= before + 50 &&
                 pictures.is_object() &&
                 std::abs(pictures.value("u", -1) - ChromaU(colour)) <=
                     kChromaSlack &&
                 std::abs(pictures.value("v", -1) - ChromaV(colour)) <=
                     kChromaSlack;
        })) {
      ADD_FAILURE() << "bob did not see the played pictures: " << pictures;
      return std::nullopt;
    }
    return pictures;
  }

  // Saves the settings and dates the file back, so that a later save
  // shows as a newer modification time.
  void SaveAndAge() {
    ASSERT_TRUE(settings()->Save());
    const timespec times[2] = {{kAgedSeconds, 0}, {kAgedSeconds, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, settings()->user_file().value().c_str(),
                           times, 0));
  }
  bool SavedFileRewritten() const {
    struct stat info {};
    if (stat(settings()->user_file().value().c_str(), &info) != 0)
      return false;
    return info.st_mtim.tv_sec != kAgedSeconds || info.st_mtim.tv_nsec != 0;
  }
  // Until the bar reports a failed open (the right then goes back).
  bool WaitOpenFailure() const {
    return PumpUntil([] {
      for (const ShownToast& toast : ShownToasts()) {
        if (toast.text.startsWith(QStringLiteral("Open media play failure!")))
          return true;
      }
      return false;
    });
  }
  // A playlist entry the settings hold, added without the control
  // center's signals (nothing starts playing).
  int StoreEntry(const std::string& path, uint8_t type) {
    tag_MediaPlaylistInfo entry;
    entry.id = center()->TakePlaylistId();
    entry.type = type;
    entry.path = path;
    settings()->media_playlist.push_back(entry);
    return entry.id;
  }

  static VideoAreaRoom* room_;
  static ConfMainframe* frame_;
  static integration::PulseRoomDevices* devices_;
  static bool sound_;
  // Why there is no sound, when there is none.
  static std::string sound_error_;
  static bool started_;
  static std::string error_;
  base::ScopedTempDir dir_;
};

VideoAreaRoom* MediaPlayerRoomTest::room_ = nullptr;
ConfMainframe* MediaPlayerRoomTest::frame_ = nullptr;
integration::PulseRoomDevices* MediaPlayerRoomTest::devices_ = nullptr;
bool MediaPlayerRoomTest::sound_ = false;
std::string MediaPlayerRoomTest::sound_error_;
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

  const std::optional<json> pictures = BobViewsPlayedVideo(kRed);
  ASSERT_TRUE(pictures.has_value());
  // Every picture so far was the file's red.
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
    ADD_FAILURE() << "no sound for bob's loudspeaker: " << sound_error_;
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

TEST_F(MediaPlayerRoomTest, SeeksAndWalksTheListByMode) {
  constexpr vv::test::Rgb kBlue{20, 20, 230};
  MakeFile("red.mp4", kRed, kFileSeconds);
  MakeFile("blue.mp4", kBlue, kFileSeconds);
  settings()->media_player.play.mode = 2;
  ASSERT_NO_FATAL_FAILURE(OpenFiles({"red.mp4", "blue.mp4"}));
  ASSERT_TRUE(WaitState(MEDIA_PLAY_STATE_PLAYING));
  ASSERT_EQ(playlist()->rowCount(), 2);
  // The list's first entry plays first, the second after it; which file
  // each is follows the file dialog's order.
  const int first = playlist()->IndexOfRow(0);
  const int second = playlist()->IndexOfRow(1);
  EXPECT_EQ(playlist()->current_index(), first);
  const bool second_is_blue =
      playlist()
          ->item(1, ConfMediaPlayerPlaylist::kColumnName)
          ->text()
          .startsWith(QStringLiteral("blue"));
  const vv::test::Rgb second_colour = second_is_blue ? kBlue : kRed;
  const vv::test::Rgb first_colour = second_is_blue ? kRed : kBlue;
  EXPECT_TRUE(BobViewsPlayedVideo(first_colour).has_value());
  ASSERT_TRUE(
      PumpUntil([&] { return BarLabel("total_time_label") == "00:10"; }));
  MediaPlayer* player = center()->media_player_wrapper()->media_player();
  auto* slider = Child<MovingLabelSlider>(bar(), "playback_progress_slider");
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->maximum(), 10);
  // The hover label writes the time under the pointer.
  QString hover;
  emit slider->sig_ShowLabelString(65, hover);
  EXPECT_EQ(hover, QStringLiteral("01:05"));

  // A release at 7 s plays from there.
  emit slider->sig_SliderReleasedAt(7);
  EXPECT_EQ(BarLabel("used_time_label"), QStringLiteral("00:07"));
  EXPECT_TRUE(PumpUntil([&] { return player->GetPosition() >= 7000; }));
  // Back from 4 s goes to the start.
  emit slider->sig_SliderReleasedAt(4);
  ASSERT_TRUE(PumpUntil([&] { return slider->value() == 4; }));
  Child<QAbstractButton>(bar(), "back_button")->click();
  EXPECT_EQ(slider->value(), 0);
  EXPECT_TRUE(PumpUntil([&] {
    const int64_t position = player->GetPosition();
    return position >= 0 && position < 3000;
  }));

  // The send quality and resolution of the played video.
  const uint32_t device = center()->FindMediaPlayerDevice("chair");
  ASSERT_NE(device, kNoDevice);
  Video* video = center()->video_wrapper()->video();
  auto* quality = Child<ConfMediaPlayerQualityButton>(bar(), "quality_button");
  const QList<QAction*> actions = quality->popup_menu->actions();
  const struct Case {
    int action;
    int encode_quality;
  } kQualities[] = {{5, 100}, {4, 80}};
  for (const Case& c : kQualities) {
    actions[c.action]->trigger();
    VideoCaptureSettings config;
    video->GetCaptureConfig(device, &config);
    EXPECT_EQ(config.encode_quality, c.encode_quality);
  }
  VideoCaptureSettings config;
  video->GetCaptureConfig(device, &config);
  std::vector<VideoResolution> sizes;
  video->GetDeviceResolutions(
      &sizes, device,
      VideoResolution{config.capture_width, config.capture_height});
  if (!sizes.empty()) {
    const VideoResolution largest = sizes.back();
    auto even = [](double value) {
      const int whole = static_cast<int>(value);
      return whole - whole % 2;
    };
    const struct Size {
      int action;
      int width, height;
    } kSizes[] = {
        {0, even(largest.width * 0.5), even(largest.height * 0.5)},
        {1, even(largest.width * 0.75), even(largest.height * 0.75)},
        {2, largest.width, largest.height},
    };
    for (const Size& c : kSizes) {
      actions[c.action]->trigger();
      video->GetCaptureConfig(device, &config);
      EXPECT_EQ(config.encode_width, c.width) << c.action;
      EXPECT_EQ(config.encode_height, c.height) << c.action;
    }
  } else {
    ADD_FAILURE() << "the played video offers no sizes";
  }

  // Near the end, order play goes on with the second file, which bob sees.
  emit slider->sig_SliderReleasedAt(8);
  ASSERT_TRUE(PumpUntil([&] { return playlist()->current_index() == second; }));
  EXPECT_TRUE(WaitState(MEDIA_PLAY_STATE_PLAYING));
  EXPECT_TRUE(RoomPlaying());
  EXPECT_FALSE(playlist()
                   ->item(1, ConfMediaPlayerPlaylist::kColumnMark)
                   ->icon()
                   .isNull());
  EXPECT_TRUE(playlist()
                  ->item(0, ConfMediaPlayerPlaylist::kColumnMark)
                  ->icon()
                  .isNull());
  EXPECT_TRUE(BobViewsPlayedVideo(second_colour).has_value());

  // The playlist pops up over its button; Escape hides it and keeps it.
  ConfMediaPlayerPlaylistWidget* popup =
      ConfMediaPlayerPlaylistWidget::GetInstance();
  Child<QAbstractButton>(bar(), "playlist_button")->click();
  EXPECT_TRUE(popup->isVisible());
  QTest::keyClick(popup, Qt::Key_Escape);
  EXPECT_FALSE(popup->isVisible());
  EXPECT_EQ(ConfMediaPlayerPlaylistWidget::GetInstance(), popup);
  EXPECT_EQ(playlist()->rowCount(), 2);
  // Clearing up while a medium plays keeps exactly the playing entry.
  Child<QAbstractButton>(popup, "clear_up_btn")->click();
  ASSERT_EQ(playlist()->rowCount(), 1);
  EXPECT_EQ(playlist()->IndexOfRow(0), second);
  ASSERT_EQ(settings()->media_playlist.size(), 1u);
  EXPECT_EQ(settings()->media_playlist[0].id, second);
  EXPECT_EQ(center()->media_play_state(), MEDIA_PLAY_STATE_PLAYING);

  // In single play the end stops and gives the right back.
  settings()->media_player.play.mode = 0;
  emit slider->sig_SliderReleasedAt(8);
  EXPECT_TRUE(WaitState(MEDIA_PLAY_STATE_STOPPED));
  EXPECT_TRUE(PumpUntil([&] { return !RoomPlaying(); }));
  EXPECT_EQ(player->GetState(), -1);
  EXPECT_EQ(window()->pages()->currentIndex(), 0);
  EXPECT_EQ(window()->own_cell(), nullptr);
  // Clearing up while stopped empties the list.
  Child<QAbstractButton>(popup, "clear_up_btn")->click();
  EXPECT_EQ(playlist()->rowCount(), 0);
  EXPECT_TRUE(settings()->media_playlist.empty());
}

// Records the room's answers to the own applications for media play.
class GrantRecorder : public ConfBusinessWrapper::Observer {
 public:
  explicit GrantRecorder(ConfBusinessWrapper* wrapper) : wrapper_(wrapper) {
    wrapper_->AddObserver(this);
  }
  ~GrantRecorder() { wrapper_->RemoveObserver(this); }
  void OnStartMediaPlayResult(int32_t result,
                              const std::string& /*media_path*/,
                              int32_t value) override {
    answers.push_back({result, value});
  }
  std::vector<std::pair<int32_t, int32_t>> answers;

 private:
  ConfBusinessWrapper* const wrapper_;
};

TEST_F(MediaPlayerRoomTest, AGrantForARemovedEntryGivesTheRightBack) {
  MakeFile("red.mp4", kRed, kFileSeconds);
  GrantRecorder grants(center()->business_wrapper());
  const int index =
      StoreEntry(dir_.GetPath().AppendASCII("red.mp4").value(), 1);
  bar()->ApplyStartMediaPlay(index);
  // The entry leaves the list before the room's answer comes.
  cc()->RemovePlaylistItem(index);
  ASSERT_TRUE(PumpUntil([&] { return !grants.answers.empty(); }));
  EXPECT_EQ(grants.answers[0], std::make_pair(0, index));
  // The right goes back: the server's record of chair loses it, and the
  // room's run state shows nobody playing.
  EXPECT_TRUE(PumpUntil([&] {
    const std::optional<ConfAttendee> record =
        room_->server()->FindAttendee("chair");
    return record && (record->flags() & kServerMediaPlayFlag) == 0;
  }));
  EXPECT_TRUE(PumpUntil([&] { return !RoomPlaying(); }));
  EXPECT_EQ(center()->media_play_state(), MEDIA_PLAY_STATE_STOPPED);
  EXPECT_EQ(center()->media_player_wrapper()->media_player()->GetState(), -1);

  // An index the list does not hold says so.
  bar()->ApplyStartMediaPlay(index);
  EXPECT_TRUE(ToastShows(QStringLiteral("Invalid playback path!")));
  // Play while the medium still opens: the -2000 text.
  const int again =
      StoreEntry(dir_.GetPath().AppendASCII("red.mp4").value(), 1);
  emit cc()->sig_ApplyMediaPlay(again);
  ASSERT_TRUE(PumpUntil([&] {
    return center()->media_player_wrapper()->media_player()->GetState() == 0;
  }));
  emit cc()->sig_MediaPlay();
  EXPECT_TRUE(ToastShows(
      ErrorCodeText("Play media failure! %1(Error code %2)", -2000)));
  EXPECT_TRUE(WaitState(MEDIA_PLAY_STATE_PLAYING));
}

TEST_F(MediaPlayerRoomTest, ARoomThatRefusesLeavesThePlayerStopped) {
  MakeFile("red.mp4", kRed, kFileSeconds);
  GrantRecorder grants(center()->business_wrapper());
  constexpr int32_t kRefusal = -2406;
  ASSERT_TRUE(room_->server()->FailNextRequest(658, kRefusal));
  const int index =
      StoreEntry(dir_.GetPath().AppendASCII("red.mp4").value(), 1);
  bar()->ApplyStartMediaPlay(index);
  ASSERT_TRUE(PumpUntil([&] { return !grants.answers.empty(); }));
  EXPECT_EQ(grants.answers[0].first, kRefusal);
  EXPECT_TRUE(ToastShows(
      ErrorCodeText("Start media play failure! %1(Error code %2)", kRefusal)));
  EXPECT_EQ(center()->media_play_state(), MEDIA_PLAY_STATE_STOPPED);
  // Nothing was opened and the room holds no right for chair.
  EXPECT_EQ(center()->media_player_wrapper()->media_player()->GetState(), -1);
  EXPECT_FALSE(RoomPlaying());
  const std::optional<ConfAttendee> record =
      room_->server()->FindAttendee("chair");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->flags() & kServerMediaPlayFlag, 0u);

  // The refusal was for one request: asking again plays.
  bar()->ApplyStartMediaPlay(index);
  EXPECT_TRUE(WaitState(MEDIA_PLAY_STATE_PLAYING));
  EXPECT_TRUE(PumpUntil([&] { return RoomPlaying(); }));
}

TEST_F(MediaPlayerRoomTest, AnotherPlayersRightLeavesThePlayerAlone) {
  MakeFile("red.mp4", kRed, kFileSeconds);
  const int index =
      StoreEntry(dir_.GetPath().AppendASCII("red.mp4").value(), 1);
  const auto chairs_request = [](const testserver::ServerEvent& e) {
    return e.type == testserver::ServerEvent::kReceived &&
           e.command == kCmdMediaPlay && e.account == "chair";
  };
  const size_t requests_before =
      room_->server()->events().Count(chairs_request);
  // dave, a business client of the room, takes the media-play right.
  BusinessTestClient dave;
  EntryConfInfo info;
  info.conference_id = static_cast<int32_t>(room_->description().conference_id);
  info.server_addresses = room_->server()->access_address_list();
  info.token = room_->description().token;
  info.password = room_->description().password;
  info.account = "dave";
  info.nickname = "dave";
  ASSERT_EQ(0, dave.handler.EntryConference(info));
  ASSERT_TRUE(dave.connector.Deliver(kCmdEntryAnswer));
  ASSERT_EQ(0, dave.handler.ApplyMediaPlay("elsewhere.mp4", 1));
  ASSERT_TRUE(dave.connector.Deliver(kCmdMediaPlayAnswer));
  ASSERT_TRUE(PumpUntil([&] {
    std::optional<QConfRunState> state = center()->GetRunState();
    return state && state->IsMediaPlaying() &&
           state->Get().mediaplay_oper() == "dave";
  }));
  EXPECT_FALSE(cc()->CheckMediaPlayPermission());

  // Play, Next, Previous and a chosen entry ask the room for nothing and
  // open nothing; the home page opens no file dialog.
  emit cc()->sig_MediaPlay();
  emit cc()->sig_MediaNext();
  emit cc()->sig_MediaPrevious();
  emit cc()->sig_ApplyMediaPlay(index);
  bool dialog_shown = false;
  AnswerFileDialog(
      [&] { Child<QPushButton>(window(), "open_files_button")->click(); },
      [&](QFileDialog* dialog) {
        dialog_shown = true;
        dialog->reject();
      });
  EXPECT_FALSE(dialog_shown);
  // The window watches dave's play instead; the own player opened nothing.
  EXPECT_TRUE(PumpUntil([&] {
    return center()->media_play_state() == MEDIA_PLAY_STATE_WATCHING;
  }));
  EXPECT_EQ(center()->media_player_wrapper()->media_player()->GetState(), -1);

  // Once dave gives the right back, the chosen entry plays; its request is
  // the first media-play request of chair's since dave took the right.
  ASSERT_EQ(0, dave.handler.ReleaseMediaPlay());
  ASSERT_TRUE(dave.connector.Deliver(kCmdMediaPlayAnswer));
  ASSERT_TRUE(PumpUntil([&] { return !RoomPlaying(); }));
  emit cc()->sig_ApplyMediaPlay(index);
  ASSERT_TRUE(ServerReceived(room_->server(), "chair", kCmdMediaPlay,
                             requests_before + 1));
  EXPECT_EQ(room_->server()->events().Count(chairs_request),
            requests_before + 1);
  EXPECT_TRUE(WaitState(MEDIA_PLAY_STATE_PLAYING));
}

// Enters `text` in the open-URL dialog that "Open url" runs and accepts it.
void EnterUrls(QWidget* window, const QString& text) {
  auto* open =
      window->findChild<QPushButton*>(QStringLiteral("open_url_button"));
  ASSERT_NE(open, nullptr);
  QTimer timer;
  timer.setInterval(10);
  bool answered = false;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (answered || !dialog)
      return;
    auto* edit = dialog->findChild<QTextEdit*>(QStringLiteral("url_text_edit"));
    auto* save = dialog->findChild<QPushButton*>(QStringLiteral("save_btn"));
    if (!edit || !save)
      return;
    answered = true;
    edit->setPlainText(text);
    save->click();
  });
  timer.start();
  open->click();
  timer.stop();
  EXPECT_TRUE(answered);
}

// A child process of the test, ended with it.
class ChildProcess {
 public:
  ChildProcess(const QString& program, const QStringList& args) {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(program, args);
  }
  ~ChildProcess() {
    process_.kill();
    process_.waitForFinished(5000);
  }
  QProcess& process() { return process_; }

 private:
  QProcess process_;
};

TEST_F(MediaPlayerRoomTest, NetworkAddressesPlayLikeFiles) {
  // "a b.mp4" served over loopback HTTP, entered with its blank. Python's
  // server answers no byte ranges, so the served copy carries its index
  // ahead of the pictures: read front to back, it needs no seek (with the
  // index at the end, the seek back to the pictures got the whole file
  // again, and the player opened it without its length now and then).
  const std::string red = MakeFile("red.mp4", kRed, kFileSeconds);
  const std::string served = dir_.GetPath().AppendASCII("a b.mp4").value();
  ASSERT_EQ(
      QProcess::execute(
          QStringLiteral("/usr/bin/ffmpeg"),
          {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
           QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"),
           QString::fromStdString(red), QStringLiteral("-c"),
           QStringLiteral("copy"), QStringLiteral("-movflags"),
           QStringLiteral("+faststart"), QString::fromStdString(served)}),
      0);
  ChildProcess http(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral("-u"), QStringLiteral("-m"),
                     QStringLiteral("http.server"), QStringLiteral("0"),
                     QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                     QStringLiteral("--directory"), Folder()});
  QByteArray said;
  int port = 0;
  ASSERT_TRUE(PumpUntil([&] {
    said += http.process().readAll();
    const int at = said.indexOf(" port ");
    if (at < 0)
      return false;
    port = said.mid(at + 6).split(' ').value(0).toInt();
    return port > 0;
  })) << said.toStdString();
  const QString address =
      QStringLiteral("http://127.0.0.1:%1/a b.mp4").arg(port);
  ASSERT_NO_FATAL_FAILURE(EnterUrls(window(), address));
  ASSERT_EQ(playlist()->rowCount(), 1);
  EXPECT_EQ(playlist()->item(0, ConfMediaPlayerPlaylist::kColumnName)->text(),
            address);
  ASSERT_TRUE(WaitState(MEDIA_PLAY_STATE_PLAYING));
  EXPECT_TRUE(PumpUntil([&] {
    return BarLabel("total_time_label") == "00:10";
  })) << BarLabel("total_time_label").toStdString();
  // The server was asked for the name with "%20" in place of the blank.
  said += http.process().readAll();
  EXPECT_TRUE(said.contains("GET /a%20b.mp4")) << said.toStdString();
  emit cc()->sig_MediaStop();
  ASSERT_TRUE(WaitState(MEDIA_PLAY_STATE_STOPPED));
  cc()->MediaStop();

  // A live stream over UDP: no duration, so no total time.
  QUdpSocket probe;
  ASSERT_TRUE(probe.bind(QHostAddress(QHostAddress::LocalHost), 0));
  const int udp_port = probe.localPort();
  probe.close();
  const QString stream = QStringLiteral("udp://127.0.0.1:%1").arg(udp_port);
  ASSERT_NO_FATAL_FAILURE(EnterUrls(window(), stream));
  ChildProcess sender(
      QStringLiteral("/usr/bin/ffmpeg"),
      {QStringLiteral("-nostdin"), QStringLiteral("-loglevel"),
       QStringLiteral("error"), QStringLiteral("-re"),
       QStringLiteral("-stream_loop"), QStringLiteral("-1"),
       QStringLiteral("-i"), QString::fromStdString(red), QStringLiteral("-c"),
       QStringLiteral("copy"), QStringLiteral("-f"), QStringLiteral("mpegts"),
       stream + QStringLiteral("?pkt_size=1316")});
  ASSERT_TRUE(WaitState(MEDIA_PLAY_STATE_PLAYING))
      << sender.process().readAll().toStdString();
  EXPECT_TRUE(BobViewsPlayedVideo(kRed).has_value());
  auto* slider = Child<MovingLabelSlider>(bar(), "playback_progress_slider");
  EXPECT_EQ(slider->maximum(), 0);
  EXPECT_TRUE(BarLabel("total_time_label").isEmpty());
}

// Bob plays a file with his own player and shares its picture. Returns
// the played device, or kNoDevice.
uint32_t BobPlaysFile(MediaPlayerRoomTest* test,
                      const std::function<json(const json&)>& bob,
                      const std::string& file) {
  bob({{"op", "media_play_open_file"}, {"file", file}, {"interval_ms", 200}});
  uint32_t played = kNoDevice;
  const bool listed = PumpUntil([&] {
    const json devices = bob({{"op", "video_devices"}});
    for (const json& device : devices.value("devices", json::array())) {
      if (device.value("name", std::string()) != "Fake Camera")
        played = device.value("id", kNoDevice);
    }
    return played != kNoDevice;
  });
  (void)test;
  if (!listed)
    return kNoDevice;
  bob({{"op", "share_camera"}, {"device", played}});
  return played;
}

TEST_F(MediaPlayerRoomTest, ABobsMediaPlayIsWatchedInACellUntilItEnds) {
  const std::string file = MakeFile("blue.mp4", {20, 20, 230}, 30);
  auto bob = [&](const json& step) { return Bob(step); };
  const uint32_t played = BobPlaysFile(this, bob, file);
  ASSERT_NE(played, kNoDevice);
  ASSERT_TRUE(PumpUntil(
      [&] { return center()->FindMediaPlayerDevice("bob") == played; }));
  // Before bob asks the room nothing is watched.
  EXPECT_EQ(center()->media_play_state(), MEDIA_PLAY_STATE_STOPPED);
  EXPECT_TRUE(window()->shown_cells().empty());

  Bob({{"op", "apply_media_play"}, {"path", file}});
  ASSERT_TRUE(WaitState(MEDIA_PLAY_STATE_WATCHING));
  EXPECT_EQ(window()->watched_account(), "bob");
  ASSERT_EQ(window()->shown_cells().size(), 1u);
  VideoContainer* cell = window()->shown_cells().at("bob");
  EXPECT_EQ(cell->account(), "bob");
  EXPECT_EQ(cell->device(), played);
  EXPECT_EQ(window()->pages()->currentIndex(), 1);
  EXPECT_FALSE(bar()->isVisible());
  EXPECT_EQ(center()->GetAccountInfo("bob")->GetOpenCount(played), 1);
  // Bob's blue pictures are drawn in the cell's display window.
  ASSERT_NE(cell->renderer(), nullptr);
  auto* drawn = dynamic_cast<QWidget*>(cell->video()->native_window());
  ASSERT_NE(drawn, nullptr);
  vv::VideoSize size;
  EXPECT_TRUE(PumpUntil([&] {
    return cell->renderer()->GetVideoSize(&size) == 0 && size.width == 320 &&
           size.height == 240;
  })) << size.width
      << "x" << size.height;
  QColor mean;
  EXPECT_TRUE(PumpUntil([&] {
    const QImage image = drawn->grab().toImage();
    const QRect middle(image.width() / 4, image.height() / 4, image.width() / 2,
                       image.height() / 2);
    if (middle.width() < 4 || middle.height() < 4)
      return false;
    int64_t r = 0, g = 0, b = 0, n = 0;
    for (int y = middle.top(); y <= middle.bottom(); y += 4) {
      for (int x = middle.left(); x <= middle.right(); x += 4) {
        const QRgb pixel = image.pixel(x, y);
        r += qRed(pixel);
        g += qGreen(pixel);
        b += qBlue(pixel);
        ++n;
      }
    }
    mean = QColor(int(r / n), int(g / n), int(b / n));
    return mean.blue() > 170 && mean.red() < 80 && mean.green() < 80;
  })) << mean.name().toStdString();

  // Bob's record and the room's state reported again keep the one cell
  // and the one viewer.
  std::optional<QConfAttendee> record = center()->FindAttendee("bob");
  ASSERT_TRUE(record.has_value());
  window()->OnAttendeesUpdated({*record}, {*record});
  std::optional<QConfRunState> state = center()->GetRunState();
  ASSERT_TRUE(state.has_value());
  window()->OnRunStateChanged(*state, *state);
  EXPECT_EQ(window()->shown_cells().size(), 1u);
  EXPECT_EQ(window()->shown_cells().at("bob"), cell);
  EXPECT_EQ(center()->GetAccountInfo("bob")->GetOpenCount(played), 1);
  EXPECT_TRUE(PumpUntil([&] {
    return center()->media_play_state() == MEDIA_PLAY_STATE_WATCHING;
  }));

  // The play's end in the room: the cell goes, the bar and the home page
  // come back.
  Bob({{"op", "release_media_play"}});
  ASSERT_TRUE(WaitState(MEDIA_PLAY_STATE_STOPPED));
  EXPECT_TRUE(window()->watched_account().empty());
  EXPECT_TRUE(window()->shown_cells().empty());
  EXPECT_EQ(window()->pages()->currentIndex(), 0);
  EXPECT_TRUE(bar()->isVisible());
  EXPECT_EQ(center()->GetAccountInfo("bob")->GetOpenCount(played), 0);
  Bob({{"op", "media_play_close"}});
}

// Room changes while a group discussion is joined are not followed; a
// full playback container refuses the watched video with its prompt.
TEST_F(MediaPlayerRoomTest, AJoinIgnoresThePlayAndAFullContainerRefusesIt) {
  const std::string file = MakeFile("green.mp4", {20, 230, 20}, 30);
  auto bob = [&](const json& step) { return Bob(step); };
  const uint32_t played = BobPlaysFile(this, bob, file);
  ASSERT_NE(played, kNoDevice);
  ASSERT_TRUE(PumpUntil(
      [&] { return center()->FindMediaPlayerDevice("bob") == played; }));

  center()->set_switching_room(true);
  Bob({{"op", "apply_media_play"}, {"path", file}});
  ASSERT_TRUE(PumpUntil([&] { return RoomPlaying(); }));
  EXPECT_EQ(center()->media_play_state(), MEDIA_PLAY_STATE_STOPPED);
  EXPECT_TRUE(window()->shown_cells().empty());
  Bob({{"op", "release_media_play"}});
  ASSERT_TRUE(PumpUntil([&] { return !RoomPlaying(); }));
  center()->set_switching_room(false);

  // The container's one cell is taken: watching starts without a cell.
  CloseNotices();
  VideoContainer* taken = window()->container()->AcquirePlaybackCell();
  ASSERT_NE(taken, nullptr);
  Bob({{"op", "apply_media_play"}, {"path", file}});
  ASSERT_TRUE(WaitState(MEDIA_PLAY_STATE_WATCHING));
  EXPECT_TRUE(window()->shown_cells().empty());
  EXPECT_EQ(center()->GetAccountInfo("bob")->GetOpenCount(played), 0);
  const std::vector<ShownPrompt> prompts = ShownPrompts();
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].title, "Error");
  EXPECT_EQ(prompts[0].text, "Not enough playback window!");
  Bob({{"op", "release_media_play"}});
  ASSERT_TRUE(WaitState(MEDIA_PLAY_STATE_STOPPED));
  EXPECT_TRUE(bar()->isVisible());
  window()->container()->ReleasePlaybackCell(taken);
  Bob({{"op", "media_play_close"}});
  CloseNotices();
}

TEST(MediaPlayTimeTest, FormatsMinutesAndHoursWithoutWrappingDays) {
  const struct Case {
    int64_t seconds;
    const char* text;
  } kCases[] = {
      {0, "00:00"},
      {7, "00:07"},
      {90, "01:30"},
      {3725, "01:02:05"},
      {90000, "25:00:00"},
      {-5, "00:00"},
      {2147483647, "596523:14:07"},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(FormatPlayTime(c.seconds).toStdString(), c.text) << c.seconds;
  // Seconds beyond the slider's range stay at its ends.
  EXPECT_EQ(ClampPlaySeconds(int64_t{1} << 40), 2147483647);
  EXPECT_EQ(ClampPlaySeconds(-(int64_t{1} << 40)), -2147483647 - 1);
  EXPECT_EQ(ClampPlaySeconds(3725), 3725);
}

// The playlist's answers, over a table shown by itself with three rows.
class PlaylistTableTest : public MediaPlayerRoomTest {
 protected:
  void SetUp() override {
    MediaPlayerRoomTest::SetUp();
    if (HasFatalFailure())
      return;
    table_ = std::make_unique<ConfMediaPlayerPlaylist>(nullptr);
    for (int id : {100, 101, 102})
      table_->AddEntry({id, 1, "/media/file" + std::to_string(id) + ".mp4"});
    table_->resize(300, 200);
    table_->show();
  }
  void TearDown() override {
    table_.reset();
    MediaPlayerRoomTest::TearDown();
  }
  void Click(int row, int column) {
    QTableWidgetItem* item = table_->item(row, column);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(table_->viewport(), Qt::LeftButton, {},
                      table_->visualItemRect(item).center());
  }
  std::vector<int> Order() const {
    return {table_->play_order().begin(), table_->play_order().end()};
  }
  std::unique_ptr<ConfMediaPlayerPlaylist> table_;
};

TEST_F(PlaylistTableTest, AnswersTheNextAndPreviousEntryByMode) {
  const struct Case {
    int mode;
    int current;  // -1 none
    bool need_find;
    bool is_back;
    int want;
  } kCases[] = {
      // The end of the order: order play stops, the loops start again.
      {2, 102, true, true, -1},
      {2, 102, false, true, -1},
      {3, 102, true, true, 100},
      {3, 102, false, true, 100},
      {2, 100, true, true, 101},
      // The start of the order going back.
      {2, 100, true, false, -1},
      {3, 100, true, false, 102},
      {2, 101, true, false, 100},
      // Nothing current: forward the first, back the last in list loop only.
      {2, -1, true, true, 100},
      {3, -1, true, false, 102},
      {2, -1, true, false, -1},
      {0, -1, true, false, -1},
      {1, -1, true, false, -1},
      // The end of a medium: single play stops, single cycle repeats.
      {0, 101, false, true, -1},
      {1, 101, false, true, 101},
      {1, -1, false, true, 100},
      // Asked by a button, single play and cycle walk the list.
      {0, 101, true, true, 102},
      {1, 102, true, true, 100},
  };
  for (const Case& c : kCases) {
    // Rows added under the mode: the order is the table's.
    settings()->media_player.play.mode = c.mode;
    table_ = std::make_unique<ConfMediaPlayerPlaylist>(nullptr);
    for (int id : {100, 101, 102})
      table_->AddEntry({id, 1, "/media/file" + std::to_string(id) + ".mp4"});
    if (c.current != -1)
      table_->SetCurrentMedia(c.current);
    int index = -7;
    table_->GetNextIndex(index, c.is_back, c.need_find);
    EXPECT_EQ(index, c.want)
        << "mode " << c.mode << " current " << c.current << " need_find "
        << c.need_find << " back " << c.is_back;
  }
  // Random play: the loops of the shuffled order.
  settings()->media_player.play.mode = 4;
  table_->ChangePlaybackMode(4);
  table_->SetCurrentMedia(table_->play_order().back());
  int index = -7;
  table_->GetNextIndex(index, true, false);
  EXPECT_EQ(index, table_->play_order().front());
}

TEST_F(PlaylistTableTest, ModesOrderTheEntriesAndAnEmptyListAnswersNone) {
  EXPECT_EQ(Order(), (std::vector<int>{100, 101, 102}));
  settings()->media_player.play.mode = 4;
  table_->ChangePlaybackMode(4);
  std::vector<int> shuffled = Order();
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, (std::vector<int>{100, 101, 102}));
  // A new entry in random play goes somewhere after the current one.
  table_->SetCurrentMedia(Order().front());
  table_->AddEntry({103, 1, "/media/file103.mp4"});
  EXPECT_EQ(Order().size(), 4u);
  EXPECT_EQ(Order().front(), table_->current_index());
  settings()->media_player.play.mode = 0;
  table_->ChangePlaybackMode(0);
  EXPECT_EQ(Order(), (std::vector<int>{100, 101, 102, 103}));
  // The same index again adds no row, but enters the order again.
  table_->AddEntry({101, 1, "/media/file101.mp4"});
  EXPECT_EQ(table_->rowCount(), 4);
  EXPECT_EQ(Order().size(), 5u);

  // Clean-up while 102 plays keeps it alone; then everything goes.
  table_->SetCurrentMedia(102);
  table_->CleanUp(false);
  EXPECT_EQ(table_->rowCount(), 1);
  EXPECT_EQ(table_->IndexOfRow(0), 102);
  EXPECT_EQ(Order(), (std::vector<int>{102}));
  settings()->media_playlist.push_back({5000, 1, "/media/kept.mp4"});
  table_->CleanUp(true);
  EXPECT_EQ(table_->rowCount(), 0);
  EXPECT_TRUE(Order().empty());
  EXPECT_EQ(table_->current_index(), -1);
  EXPECT_TRUE(settings()->media_playlist.empty());
  int index = -7;
  table_->GetNextIndex(index, true, true);
  EXPECT_EQ(index, -1);
  index = -7;
  table_->GetIdleIndex(index);
  EXPECT_EQ(index, -1);
  QSignalSpy applied(cc(), &ConfControlCenter::sig_ApplyMediaPlay);
  table_->OnMediaStartPlay();
  EXPECT_EQ(applied.count(), 0);
}

// Random sequences of operations: every answer is none or a listed
// entry, and in modes 0 to 3 the play order is the table's order.
TEST_F(PlaylistTableTest, AnswersStayInTheListOverRandomOperations) {
  std::mt19937 random(20261219);
  auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  int next_id = 200;
  int mode = 0;
  settings()->media_player.play.mode = mode;
  table_->ChangePlaybackMode(mode);
  for (int step = 0; step < 3000; ++step) {
    std::vector<int> rows;
    for (int row = 0; row < table_->rowCount(); ++row)
      rows.push_back(table_->IndexOfRow(row));
    switch (pick(0, 5)) {
      case 0:
        table_->AddEntry({next_id, 1, "/media/" + std::to_string(next_id)});
        ++next_id;
        break;
      case 1:
        if (!rows.empty())
          table_->RemoveRow(pick(0, static_cast<int>(rows.size()) - 1));
        break;
      case 2:
        mode = pick(0, 4);
        settings()->media_player.play.mode = mode;
        table_->ChangePlaybackMode(mode);
        break;
      case 3:
        if (!rows.empty())
          table_->SetCurrentMedia(rows[pick(0, rows.size() - 1)]);
        break;
      default: {
        int index = -7;
        if (pick(0, 2) == 0)
          table_->GetIdleIndex(index);
        else
          table_->GetNextIndex(index, pick(0, 1) == 1, pick(0, 1) == 1);
        const bool listed =
            std::find(rows.begin(), rows.end(), index) != rows.end();
        ASSERT_TRUE(index == -1 || listed) << "step " << step;
        break;
      }
    }
    rows.clear();
    for (int row = 0; row < table_->rowCount(); ++row)
      rows.push_back(table_->IndexOfRow(row));
    if (mode <= 3) {
      ASSERT_EQ(Order(), rows) << "step " << step << " mode " << mode;
    }
    for (int index : Order()) {
      ASSERT_NE(std::find(rows.begin(), rows.end(), index), rows.end())
          << "step " << step;
    }
  }
}

TEST_F(PlaylistTableTest, SelectedRowsPlayAndRemove) {
  QSignalSpy applied(cc(), &ConfControlCenter::sig_ApplyMediaPlay);
  QSignalSpy stopped(cc(), &ConfControlCenter::sig_MediaStop);
  // The first click only selects and shows the row's buttons.
  ASSERT_NO_FATAL_FAILURE(Click(1, ConfMediaPlayerPlaylist::kColumnPlay));
  EXPECT_EQ(table_->selected_row(), 1);
  EXPECT_FALSE(
      table_->item(1, ConfMediaPlayerPlaylist::kColumnPlay)->icon().isNull());
  EXPECT_TRUE(
      table_->item(0, ConfMediaPlayerPlaylist::kColumnPlay)->icon().isNull());
  EXPECT_EQ(applied.count(), 0);
  // The second asks to play that entry.
  ASSERT_NO_FATAL_FAILURE(Click(1, ConfMediaPlayerPlaylist::kColumnPlay));
  ASSERT_EQ(applied.count(), 1);
  EXPECT_EQ(applied.at(0).at(0).toInt(), 101);
  // The entry is not in the settings: the bar says so.
  EXPECT_TRUE(ToastShows(QStringLiteral("Invalid playback path!")));

  // Removing the playing entry stops it and leaves no mark.
  table_->SetCurrentMedia(101);
  EXPECT_FALSE(
      table_->item(1, ConfMediaPlayerPlaylist::kColumnMark)->icon().isNull());
  ASSERT_NO_FATAL_FAILURE(Click(1, ConfMediaPlayerPlaylist::kColumnRemove));
  EXPECT_EQ(stopped.count(), 1);
  EXPECT_EQ(table_->rowCount(), 2);
  EXPECT_EQ(table_->current_index(), -1);
  EXPECT_EQ(table_->ItemOf(101), nullptr);
  EXPECT_EQ(Order(), (std::vector<int>{100, 102}));
  for (int row = 0; row < table_->rowCount(); ++row) {
    EXPECT_TRUE(table_->item(row, ConfMediaPlayerPlaylist::kColumnMark)
                    ->icon()
                    .isNull());
  }
  // Another entry's removal stops nothing.
  ASSERT_NO_FATAL_FAILURE(Click(0, ConfMediaPlayerPlaylist::kColumnName));
  ASSERT_NO_FATAL_FAILURE(Click(0, ConfMediaPlayerPlaylist::kColumnRemove));
  EXPECT_EQ(stopped.count(), 1);
  EXPECT_EQ(table_->rowCount(), 1);
  EXPECT_EQ(table_->IndexOfRow(0), 102);
}

TEST_F(MediaPlayerRoomTest, MenuButtonsStoreTheirChoices) {
  auto* volume = Child<ConfMediaPlayerVolumeButton>(bar(), "volume_button");
  ASSERT_NE(volume, nullptr);
  QSlider* slider = volume->slider();
  // Dragging stores nothing until the handle is let go.
  settings()->media_player.play.volume = 40;
  slider->setSliderDown(true);
  slider->setSliderPosition(0);
  EXPECT_EQ(settings()->media_player.play.volume, 40);
  slider->setSliderDown(false);
  EXPECT_EQ(settings()->media_player.play.volume, 0);
  ExpectLook(volume, "media_volume_min.qss", "mediaplayer/volume_min.png");
  EXPECT_EQ(volume->toolTip(), QStringLiteral("0"));
  slider->setSliderDown(true);
  slider->setSliderPosition(100);
  slider->setSliderDown(false);
  EXPECT_EQ(settings()->media_player.play.volume, 100);
  ExpectLook(volume, "media_volume_max.qss", "mediaplayer/volume_max.png");

  // The stored resolution chosen again saves nothing but is announced.
  auto* quality = Child<ConfMediaPlayerQualityButton>(bar(), "quality_button");
  ASSERT_NE(quality, nullptr);
  std::vector<int> resolutions;
  std::vector<int> qualities;
  QObject context;
  QObject::connect(cc(),
                   &ConfControlCenter::sig_ChangeMediaPlayRemoteResolution,
                   &context, [&](MediaPlaybackResolution resolution) {
                     resolutions.push_back(resolution);
                   });
  QObject::connect(
      cc(), &ConfControlCenter::sig_ChangeMediaPlayRemoteQuality, &context,
      [&](MediaPlaybackQuality quality) { qualities.push_back(quality); });
  const QList<QAction*> actions = quality->popup_menu->actions();
  ASSERT_EQ(actions.size(), 6);  // three, a separator, two
  settings()->media_player.remote_resolution = 1;
  ASSERT_NO_FATAL_FAILURE(SaveAndAge());
  actions[1]->trigger();
  EXPECT_FALSE(SavedFileRewritten());
  EXPECT_EQ(resolutions, std::vector<int>{1});
  actions[2]->trigger();
  EXPECT_TRUE(SavedFileRewritten());
  EXPECT_EQ(settings()->media_player.remote_resolution, 2);
  actions[5]->trigger();
  EXPECT_EQ(settings()->media_player.remote_quality, 1);
  EXPECT_EQ(resolutions, (std::vector<int>{1, 2}));
  EXPECT_EQ(qualities, std::vector<int>{1});
  // A stored resolution outside the menu checks none of its entries.
  settings()->media_player.remote_resolution = 3;
  ConfMediaPlayerQualityButton fresh(nullptr);
  const QList<QAction*> fresh_actions = fresh.popup_menu->actions();
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(fresh_actions[i]->isChecked()) << i;
  EXPECT_TRUE(fresh_actions[5]->isChecked());

  // "Random play" stores 4 and shows its look.
  auto* mode = Child<ConfMediaPlayerPlaybackModeButton>(bar(), "mode_button");
  ASSERT_NE(mode, nullptr);
  QSignalSpy modes(cc(), &ConfControlCenter::sig_ChangeMediaPlaybackMode);
  mode->popup_menu->actions()[4]->trigger();
  EXPECT_EQ(settings()->media_player.play.mode, 4);
  ASSERT_EQ(modes.count(), 1);
  EXPECT_EQ(modes.at(0).at(0).toInt(), 4);
  EXPECT_EQ(mode->toolTip(), QStringLiteral("Random play"));
  ExpectLook(mode, "media_random_play.qss", "mediaplayer/mode_random_play.png");
  // The menu ticks the current mode, and only it: its checked icon is the
  // tick.
  const QList<QAction*> mode_actions = mode->popup_menu->actions();
  ASSERT_EQ(mode_actions.size(), 5);
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(mode_actions[i]->isCheckable()) << i;
    EXPECT_EQ(mode_actions[i]->isChecked(), i == 4) << i;
  }
  const QImage ticked = mode_actions[4]
                            ->icon()
                            .pixmap(QSize(16, 16), QIcon::Normal, QIcon::On)
                            .toImage();
  EXPECT_EQ(ticked, QIcon(MediaImagePath("public/menu_checked.png"))
                        .pixmap(QSize(16, 16))
                        .toImage());
  EXPECT_NE(ticked, mode_actions[4]
                        ->icon()
                        .pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off)
                        .toImage());
  ASSERT_NO_FATAL_FAILURE(SaveAndAge());
  mode->popup_menu->actions()[4]->trigger();
  EXPECT_FALSE(SavedFileRewritten());
  EXPECT_EQ(modes.count(), 2);
  settings()->media_player.remote_resolution = 0;
  settings()->media_player.remote_quality = 0;
  settings()->media_player.play.volume = 80;
}

TEST_F(MediaPlayerRoomTest, TheBarsFollowThePlayState) {
  struct Case {
    MediaPlayState state;
    bool back, previous, play, play_shown, pause, pause_shown, stop, next,
        progress;
  } const kCases[] = {
      {MEDIA_PLAY_STATE_DISABLED, false, false, false, true, false, false,
       false, false, false},
      {MEDIA_PLAY_STATE_STOPPED, false, false, true, true, false, false, false,
       false, false},
      {MEDIA_PLAY_STATE_READY, false, true, true, true, false, false, false,
       true, false},
      {MEDIA_PLAY_STATE_PLAYING, true, true, true, false, true, true, true,
       true, true},
      {MEDIA_PLAY_STATE_PAUSED, true, true, true, true, true, false, true, true,
       true},
  };
  ConfMediaPlayerFullscreenControlWidget* strip = window()->strip();
  for (const Case& c : kCases) {
    cc()->ChangeMediaPlayState(c.state);
    const struct Button {
      const char* name;
      bool enabled;
      int shown;
      bool on_strip;
    } kButtons[] = {
        {"back_button", c.back, -1, false},
        {"forward_button", c.back, -1, false},
        {"previous_button", c.previous, -1, true},
        {"play_button", c.play, c.play_shown, true},
        {"pause_button", c.pause, c.pause_shown, true},
        {"stop_button", c.stop, -1, true},
        {"next_button", c.next, -1, true},
    };
    for (const Button& b : kButtons) {
      for (QWidget* host :
           {static_cast<QWidget*>(bar()), static_cast<QWidget*>(strip)}) {
        if (host == strip && !b.on_strip)
          continue;
        auto* button = Child<QAbstractButton>(host, b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->isEnabled(), b.enabled)
            << b.name << " in state " << c.state;
        if (b.shown != -1) {
          EXPECT_EQ(!button->isHidden(), b.shown == 1)
              << b.name << " in state " << c.state;
        }
      }
    }
    EXPECT_EQ(!bar()->progress_row()->isHidden(), c.progress) << c.state;
    auto* progress =
        Child<MovingLabelSlider>(bar(), "playback_progress_slider");
    EXPECT_EQ(progress->isEnabled(), c.progress) << c.state;
  }
  // State 5 (another participant's media) changes nothing.
  cc()->ChangeMediaPlayState(MEDIA_PLAY_STATE_WATCHING);
  EXPECT_TRUE(Child<QAbstractButton>(bar(), "back_button")->isEnabled());
  EXPECT_FALSE(Child<QAbstractButton>(strip, "play_button")->isHidden());
  cc()->ChangeMediaPlayState(MEDIA_PLAY_STATE_STOPPED);
  // The menu and playlist buttons are never off.
  EXPECT_TRUE(Child<QAbstractButton>(bar(), "playlist_button")->isEnabled());
  EXPECT_TRUE(Child<QAbstractButton>(bar(), "menu_button")->isEnabled());

  // Pause while nothing plays: the -2000 text.
  emit cc()->sig_MediaPause();
  EXPECT_TRUE(ToastShows(
      ErrorCodeText("Pause media failure! %1(Error code %2)", -2000)));
}

TEST_F(MediaPlayerRoomTest, EveryButtonShowsItsThemesPicture) {
  // The bar and the strip carry pictures only; the home page's buttons a
  // picture beside their text.
  const struct Case {
    const char* host;
    const char* button;
    const char* picture;
  } kCases[] = {
      {"bar", "menu_button", "mediaplayer/menu.png"},
      {"bar", "back_button", "mediaplayer/back.png"},
      {"bar", "previous_button", "mediaplayer/previous.png"},
      {"bar", "play_button", "mediaplayer/play.png"},
      {"bar", "pause_button", "mediaplayer/pause.png"},
      {"bar", "stop_button", "mediaplayer/stop.png"},
      {"bar", "next_button", "mediaplayer/next.png"},
      {"bar", "forward_button", "mediaplayer/forward.png"},
      {"bar", "quality_button", "mediaplayer/quality.png"},
      {"bar", "playlist_button", "mediaplayer/playlist.png"},
      {"strip", "menu_button", "mediaplayer/fs_menu.png"},
      {"strip", "previous_button", "mediaplayer/fs_previous.png"},
      {"strip", "play_button", "mediaplayer/fs_play.png"},
      {"strip", "pause_button", "mediaplayer/fs_pause.png"},
      {"strip", "stop_button", "mediaplayer/fs_stop.png"},
      {"strip", "next_button", "mediaplayer/fs_next.png"},
      {"strip", "playlist_button", "mediaplayer/fs_playlist.png"},
      {"popup", "clear_up_btn", "mediaplayer/clear_up.png"},
      {"popup", "close_btn", "public/close.png"},
      {"home", "open_files_button", "mediaplayer/menu_open_file.png"},
      {"home", "open_folder_button", "mediaplayer/menu_open_folder.png"},
      {"home", "open_url_button", "mediaplayer/menu_open_url.png"},
  };
  QWidget* const hosts[] = {bar(), window()->strip(),
                            ConfMediaPlayerPlaylistWidget::GetInstance(),
                            window()->home_page()};
  const char* const host_names[] = {"bar", "strip", "popup", "home"};
  for (const Case& c : kCases) {
    const int host = static_cast<int>(
        std::find_if(
            std::begin(host_names), std::end(host_names),
            [&](const char* name) { return std::string(name) == c.host; }) -
        std::begin(host_names));
    auto* button = Child<QPushButton>(hosts[host], c.button);
    ASSERT_NE(button, nullptr) << c.host << " " << c.button;
    const QImage expected =
        QImage(MediaImagePath(c.picture))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_FALSE(expected.isNull()) << c.picture;
    EXPECT_EQ(ShownPicture(button), expected) << c.host << " " << c.button;
  }
  // No button of these forms goes without a picture.
  for (int host = 0; host < 4; ++host) {
    for (QPushButton* button : hosts[host]->findChildren<QPushButton*>()) {
      EXPECT_FALSE(ShownPicture(button).isNull())
          << host_names[host] << " " << button->objectName().toStdString();
    }
  }
  // The volume and mode buttons show the stored choice's picture.
  settings()->media_player.play.volume = 50;
  settings()->media_player.play.mode = 1;
  ConfMediaPlayerVolumeButton volume(nullptr);
  volume.setObjectName(QStringLiteral("volume_button"));
  volume.RefreshVolumeLook();
  ExpectLook(&volume, "media_volume_normal.qss",
             "mediaplayer/volume_normal.png");
  ConfMediaPlayerPlaybackModeButton mode(nullptr);
  mode.setObjectName(QStringLiteral("mode_button"));
  mode.RefreshModeLook();
  ExpectLook(&mode, "media_single_cycle.qss",
             "mediaplayer/mode_single_cycle.png");
}

TEST_F(MediaPlayerRoomTest, OpenUrlDialogAsksForAddresses) {
  ConfMediaPlayerOpenUrlDialog dialog(nullptr);
  auto* edit = Child<QTextEdit>(&dialog, "url_text_edit");
  auto* save = Child<QPushButton>(&dialog, "save_btn");
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(save, nullptr);
  EXPECT_FALSE(save->isEnabled());
  edit->setPlainText(QStringLiteral("rtsp://a"));
  EXPECT_TRUE(save->isEnabled());
  EXPECT_EQ(dialog.GetUrlText(), QStringLiteral("rtsp://a"));
  edit->clear();
  EXPECT_FALSE(save->isEnabled());
  dialog.show();
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());

  const struct Case {
    const char* text;
    std::vector<std::string> urls;
  } kCases[] = {
      {";;", {}},
      {";", {}},
      {"rtmp://a;;http://b", {"rtmp://a", "http://b"}},
      {"rtmp://a; http://b", {"rtmp://a", " http://b"}},
      {"http://h/a b.mp4", {"http://h/a b.mp4"}},
  };
  for (const Case& c : kCases) {
    std::vector<std::string> got;
    for (const QString& url :
         ConfMediaPlayerOpenUrlDialog::SplitUrls(QString::fromUtf8(c.text))) {
      got.push_back(url.toStdString());
    }
    EXPECT_EQ(got, c.urls) << c.text;
  }
}

TEST_F(MediaPlayerRoomTest, FoldersAndDropsAddTheirMediaInNameOrder) {
  const base::FilePath dir = dir_.GetPath();
  for (const char* name : {"b.mp4", "A.MP3", "c.txt"})
    ASSERT_TRUE(base::WriteFile(dir.AppendASCII(name), "x"));
  ASSERT_TRUE(base::CreateDirectory(dir.AppendASCII("sub")));
  ASSERT_TRUE(
      base::WriteFile(dir.AppendASCII("sub").AppendASCII("d.mp4"), "x"));
  const QStringList found = ConfMediaPlayerHomePage::FolderMediaFiles(Folder());
  ASSERT_EQ(found.size(), 2) << found.join(' ').toStdString();
  EXPECT_TRUE(found[0].endsWith(QStringLiteral("/A.MP3")));
  EXPECT_TRUE(found[1].endsWith(QStringLiteral("/b.mp4")));

  // A folder dropped on the home page, then on the playback container.
  std::vector<tag_MediaPlaylistInfo> added;
  QObject context;
  QObject::connect(
      cc(), &ConfControlCenter::sig_AddMediaPlaylistInfo, &context,
      [&](const tag_MediaPlaylistInfo& info) { added.push_back(info); });
  for (QWidget* page : {static_cast<QWidget*>(window()->home_page()),
                        static_cast<QWidget*>(window()->container())}) {
    cc()->MediaStop();  // nothing listed, nothing plays
    added.clear();
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(Folder())});
    // The drag enters first: the application routes the drop to the
    // widget that accepted it.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(page, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(page, &drop);
    ASSERT_EQ(added.size(), 2u);
    const tag_MediaPlaylistInfo& first = added[0];
    const tag_MediaPlaylistInfo& second = added[1];
    EXPECT_EQ(first.type, 1);
    EXPECT_TRUE(QString::fromStdString(first.path).endsWith("/A.MP3"));
    EXPECT_TRUE(QString::fromStdString(second.path).endsWith("/b.mp4"));
    EXPECT_GT(second.id, first.id);
    // The files are no media: the open fails and the right goes back.
    EXPECT_TRUE(WaitOpenFailure());
    EXPECT_EQ(center()->media_play_state(), MEDIA_PLAY_STATE_STOPPED);
    CloseNotices();
  }

  // A left release on the home page asks for the strip, a right one not.
  QSignalSpy strip(
      cc(), &ConfControlCenter::sig_ShowMediaPlayFullscreenControlWidget);
  QTest::mouseRelease(window()->home_page(), Qt::RightButton);
  EXPECT_EQ(strip.count(), 0);
  QTest::mouseRelease(window()->home_page(), Qt::LeftButton);
  ASSERT_EQ(strip.count(), 1);
  EXPECT_TRUE(strip.at(0).at(0).toBool());
}

TEST_F(MediaPlayerRoomTest, ThreeFilesOfAFolderRememberItOnce) {
  for (const char* name : {"one.mp4", "two.mp4", "three.mp4"})
    ASSERT_TRUE(base::WriteFile(dir_.GetPath().AppendASCII(name), "x"));
  settings()->media_player.last_open_path.clear();
  ASSERT_NO_FATAL_FAILURE(SaveAndAge());
  ASSERT_NO_FATAL_FAILURE(OpenFiles({"one.mp4", "two.mp4", "three.mp4"}));
  EXPECT_EQ(playlist()->rowCount(), 3);
  EXPECT_EQ(settings()->media_player.last_open_path, Folder());
  EXPECT_TRUE(SavedFileRewritten());
  EXPECT_TRUE(WaitOpenFailure());
  cc()->MediaStop();
  ASSERT_NO_FATAL_FAILURE(SaveAndAge());
  ASSERT_NO_FATAL_FAILURE(OpenFiles({"two.mp4"}));
  EXPECT_FALSE(SavedFileRewritten());
}

TEST_F(MediaPlayerRoomTest, ContainerCellsAndTheIdlePicture) {
  ConfMediaPlayerPlaybackContainer* container = window()->container();
  VideoContainer* first = container->AcquirePlaybackCell();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->IsFlagged());
  EXPECT_EQ(container->AcquirePlaybackCell(), nullptr);
  const int id = first->GetID();
  container->ReleasePlaybackCell(first);
  VideoContainer* second = container->AcquirePlaybackCell();
  ASSERT_NE(second, nullptr);
  EXPECT_GT(second->GetID(), id);
  container->ReleasePlaybackCell(second);

  // The idle picture: the background over the window, the icon centred,
  // an icon larger than the window from the top-left corner, clipped.
  EXPECT_EQ(ConfMediaPlayerPlaybackDisplayWindow::IconPosition(QSize(100, 80),
                                                               QSize(20, 10)),
            QPoint(40, 35));
  EXPECT_EQ(ConfMediaPlayerPlaybackDisplayWindow::IconPosition(QSize(100, 80),
                                                               QSize(200, 10)),
            QPoint(0, 35));
  QImage background(8, 8, QImage::Format_RGB32);
  background.fill(Qt::red);
  QImage icon(20, 10, QImage::Format_RGB32);
  icon.fill(Qt::blue);
  const QImage saved_background =
      ConfMediaPlayerPlaybackDisplayWindow::background_image();
  const QImage saved_icon = ConfMediaPlayerPlaybackDisplayWindow::icon_image();
  // The room's program folder has no skin folder, as a theme without
  // "media_bk.png" and "media_bk_icon.png": the container loaded neither.
  EXPECT_FALSE(base::PathExists(
      center()->theme().GetThemeSkinDir().AppendASCII("media_bk.png")));
  EXPECT_TRUE(saved_background.isNull());
  EXPECT_TRUE(saved_icon.isNull());
  ConfMediaPlayerPlaybackDisplayWindow display(nullptr);
  display.resize(100, 80);
  ConfMediaPlayerPlaybackDisplayWindow::SetIdleImages(background, icon);
  QImage grab = display.grab().toImage();
  EXPECT_EQ(QColor(grab.pixel(5, 5)), QColor(Qt::red));
  EXPECT_EQ(QColor(grab.pixel(50, 40)), QColor(Qt::blue));
  QImage wide(300, 10, QImage::Format_RGB32);
  wide.fill(Qt::blue);
  ConfMediaPlayerPlaybackDisplayWindow::SetIdleImages(background, wide);
  grab = display.grab().toImage();
  EXPECT_EQ(QColor(grab.pixel(0, 40)), QColor(Qt::blue));
  EXPECT_EQ(QColor(grab.pixel(99, 40)), QColor(Qt::blue));
  EXPECT_EQ(QColor(grab.pixel(50, 5)), QColor(Qt::red));
  // Without a background nothing of the idle picture is painted.
  ConfMediaPlayerPlaybackDisplayWindow::SetIdleImages(QImage(), icon);
  grab = display.grab().toImage();
  EXPECT_NE(QColor(grab.pixel(50, 40)), QColor(Qt::blue));
  EXPECT_NE(QColor(grab.pixel(5, 5)), QColor(Qt::red));
  ConfMediaPlayerPlaybackDisplayWindow::SetIdleImages(saved_background,
                                                      saved_icon);
  // A left release asks for the strip, a right one does not.
  QSignalSpy strip(
      cc(), &ConfControlCenter::sig_ShowMediaPlayFullscreenControlWidget);
  QTest::mouseRelease(&display, Qt::RightButton);
  EXPECT_EQ(strip.count(), 0);
  QTest::mouseRelease(&display, Qt::LeftButton);
  EXPECT_EQ(strip.count(), 1);
}

TEST_F(MediaPlayerRoomTest, TheStripFadesInAndOut) {
  ConfMediaPlayerFullscreenControlWidget* strip = window()->strip();
  strip->FadeIn();
  ASSERT_NE(strip->fade_in(), nullptr);
  EXPECT_TRUE(strip->isVisible());
  EXPECT_EQ(strip->fade_in()->state(), QAbstractAnimation::Running);
  // A second fade-in does not start over.
  strip->fade_in()->setCurrentTime(300);
  strip->FadeIn();
  EXPECT_EQ(strip->fade_in()->currentTime(), 300);
  strip->fade_in()->setCurrentTime(
      ConfMediaPlayerFullscreenControlWidget::kFadeMs);
  EXPECT_EQ(strip->fade_in()->state(), QAbstractAnimation::Stopped);
  ASSERT_NE(strip->hide_timer(), nullptr);
  EXPECT_TRUE(strip->hide_timer()->isActive());
  EXPECT_EQ(strip->hide_timer()->interval(),
            ConfMediaPlayerFullscreenControlWidget::kHideDelayMs);

  // The pointer on the strip keeps it: no timer.
  QEvent enter(QEvent::Enter);
  QCoreApplication::sendEvent(strip, &enter);
  EXPECT_TRUE(strip->hovered());
  EXPECT_FALSE(strip->hide_timer()->isActive());
  strip->StartHideTimer();
  EXPECT_FALSE(strip->hide_timer()->isActive());
  // Leaving it asks for hiding when the timer runs out.
  QSignalSpy asked(
      cc(), &ConfControlCenter::sig_ShowMediaPlayFullscreenControlWidget);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(strip, &leave);
  EXPECT_TRUE(strip->hide_timer()->isActive());
  QSignalSpy timeout(strip->hide_timer(), &QTimer::timeout);
  ASSERT_TRUE(timeout.wait(5000));
  ASSERT_GE(asked.count(), 1);
  EXPECT_FALSE(asked.last().at(0).toBool());
  // The window fades it out over 800 ms, then it is hidden.
  ASSERT_NE(strip->fade_out(), nullptr);
  EXPECT_EQ(strip->fade_out()->state(), QAbstractAnimation::Running);
  strip->fade_out()->setCurrentTime(400);
  const double halfway = strip->windowOpacity();
  EXPECT_LT(halfway, 1.0);
  // A fade-in now starts from where the fade-out stands.
  strip->FadeIn();
  EXPECT_EQ(strip->fade_out()->state(), QAbstractAnimation::Stopped);
  EXPECT_DOUBLE_EQ(strip->fade_in()->startValue().toDouble(), halfway);
  strip->fade_in()->setCurrentTime(
      ConfMediaPlayerFullscreenControlWidget::kFadeMs);
  strip->FadeOut(false);
  strip->fade_out()->setCurrentTime(
      ConfMediaPlayerFullscreenControlWidget::kFadeMs);
  EXPECT_FALSE(strip->isVisible());
  // FadeOut(true) hides at once and stops a running fade-in.
  strip->FadeIn();
  EXPECT_TRUE(strip->isVisible());
  strip->FadeOut(true);
  EXPECT_FALSE(strip->isVisible());
  EXPECT_EQ(strip->fade_in()->state(), QAbstractAnimation::Stopped);
  strip->StopHideTimer();
}

}  // namespace
}  // namespace conf
