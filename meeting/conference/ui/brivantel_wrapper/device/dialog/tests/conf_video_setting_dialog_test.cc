// The video device setting dialog over the program's engine with its
// pattern cameras in a room: the controls as the camera's configuration
// fills them, what they apply, how the control center's signals move them,
// the preview, and the dialog's own title band.
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_option_lists.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_video_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/shown_notices.h"
#include "meeting/conference/ui/brivantel_wrapper/video_cell/conf_video_container.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

// The ratio is named only on an exact match: 1280 by 720 reduces to 16:9, while 1280 by 1024 is
// 5:4 and gets the bare size. A zero height must also give plain text.
TEST(ConfVideoSettingDialogTextTest, RemoteResolutionTexts) {
  struct Case {
    int width, height;
    const char* text;
  } const kCases[] = {
      {640, 480, "640 * 480 (4:3)"},
      {1280, 720, "1280 * 720 (16:9)"},
      {1280, 1024, "1280 * 1024"},
      // Not exactly 16:9 in single precision.
      {1366, 768, "1366 * 768"},
      {0, 0, "0 * 0"},
  };
  // This test has no room fixture, so it sets up the UI thread itself.
  EnsureUiThread();
  for (const Case& c : kCases) {
    EXPECT_EQ(ConfVideoSettingDialog::RemoteResolutionText(c.width, c.height),
              c.text);
  }
}

// Records each frame rate and resolution signal of the control center, whatever device it names.
// The lists therefore show calls a dialog makes by itself as well as signals the test emits by
// hand.
class ConfVideoSettingDialogTest : public AvRoomEnteredTest {
 public:
  void SetUp() override {
    AvRoomEnteredTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    QObject::connect(
        control(), &ConfControlCenter::sig_ChangeVideoEncodeFps,
        [this](vv::DeviceIdentity, int fps) { fps_changes_.push_back(fps); });
    QObject::connect(control(),
                     &ConfControlCenter::sig_ChangeVideoEncodeResolution,
                     [this](vv::DeviceIdentity, int width, int height) {
                       resolution_changes_.push_back({width, height});
                     });
  }
  void TearDown() override {
    // Notices are closed first, before the base fixture takes down what it set up.
    CloseNotices();
    AvRoomEnteredTest::TearDown();
  }

  // Asks the engine afresh on each call, so two results compared show whether anything was stored
  // in between.
  VideoCaptureSettings Config(vv::DeviceIdentity device) {
    VideoCaptureSettings config;
    video()->GetCaptureConfig(device.value, &config);
    return config;
  }

  std::vector<int> fps_changes_;
  std::vector<VideoResolution> resolution_changes_;
};

TEST_F(ConfVideoSettingDialogTest, AStoredResolutionNotOfferedIsReplaced) {
  const vv::DeviceIdentity device = Camera(0);
  VideoCaptureSettings config = Config(device);
  ASSERT_NE(config.capture_type, 0);
  // The size is one the camera does not offer, while the rate and quality are ordinary values that
  // must survive. All are stored before the dialog is built, since its constructor fills the
  // controls from them.
  config.encode_width = 123;
  config.encode_height = 77;
  config.encode_fps = 12;
  config.encode_quality = 40;
  ASSERT_EQ(0, video()->SetCaptureConfig(device.value, config));

  ConfVideoSettingDialog dialog(device, nullptr);
  auto* local = dialog.findChild<QComboBox*>("local_resolution_combo");
  auto* remote = dialog.findChild<QComboBox*>("remote_resolution_combo");
  auto* fps = dialog.findChild<QSlider*>("remote_fps_slider");
  auto* quality = dialog.findChild<QSlider*>("remote_quality_slider");
  ASSERT_TRUE(local && remote && fps && quality);
  EXPECT_GE(local->currentIndex(), 0) << "the format in force is selected";
  std::vector<VideoResolution> pairs;
  // The capture size is the limit for the encoder sizes, so this query yields the same pairs as
  // the dialog's list.
  VideoResolution limit{config.capture_width, config.capture_height};
  video()->GetDeviceResolutions(&pairs, device.value, limit);
  ASSERT_FALSE(pairs.empty());
  // Listed from the last pair to the first; the first pair (shown last) is
  // taken and applied once.
  ASSERT_EQ(remote->count(), static_cast<int>(pairs.size()));
  // With n pairs, item 0 shows pairs[n - 1] and item n - 1 shows pairs[0], which is why the
  // replacement is the last index of the combo box and the front of the vector.
  EXPECT_EQ(remote->itemText(0), ConfVideoSettingDialog::RemoteResolutionText(
                                     pairs.back().width, pairs.back().height));
  EXPECT_EQ(remote->currentIndex(), remote->count() - 1);
  // No widget has been touched yet, so this single change comes from the constructor.
  ASSERT_EQ(resolution_changes_.size(), 1u);
  EXPECT_EQ(resolution_changes_[0].width, pairs.front().width);
  EXPECT_EQ(resolution_changes_[0].height, pairs.front().height);
  EXPECT_EQ(Config(device).encode_width, pairs.front().width);
  // The rate and quality in force, with their labels; nothing more applied.
  EXPECT_EQ(fps->minimum(), 1);
  EXPECT_EQ(fps->maximum(), ConfVideoSettingDialog::kMaxEncodeFps);
  EXPECT_EQ(fps->value(), 12);
  EXPECT_EQ(dialog.findChild<QLabel*>("remote_fps_label")->text(), "12 Fps");
  EXPECT_EQ(quality->value(), 40);
  EXPECT_EQ(dialog.findChild<QLabel*>("remote_quality_label")->text(), "40");
  // Setting the slider to the stored 12 must not count as a change by the user, or opening the
  // dialog would send the rate back to the engine.
  EXPECT_TRUE(fps_changes_.empty());
  EXPECT_EQ(dialog.findChild<QWidget*>("open_audio_checkbox"), nullptr)
      << "a local camera has no sound row";
}

TEST_F(ConfVideoSettingDialogTest, TheFormatsRateLimitsTheFrameRate) {
  const vv::DeviceIdentity device = Camera(0);
  VideoCaptureSettings config = Config(device);
  // Starts above the first row's limit, so that there is something to cut down.
  config.encode_fps = 25;
  ASSERT_EQ(0, video()->SetCaptureConfig(device.value, config));
  ConfVideoSettingDialog dialog(device, nullptr);
  auto* local = dialog.findChild<QComboBox*>("local_resolution_combo");
  auto* fps = dialog.findChild<QSlider*>("remote_fps_slider");
  ASSERT_TRUE(local && fps);
  EXPECT_EQ(fps->value(), 25);
  // Two more formats as another camera could offer them: one of 15 frames
  // a second, and one that gives no rate at all.
  struct Case {
    tag_LocalResolutionData item;
    int maximum;
    int value;
    std::vector<int> applied;
  } const kCases[] = {
      {{config.capture_width, config.capture_height, 15.0f,
        config.capture_type},
       15,
       15,
       {15}},
      {{0, 0, 0.0f, 0}, ConfVideoSettingDialog::kMaxEncodeFps, 15, {}},
  };
  // The rows build on each other. The first sets the limit to 15, which cuts 25 to 15 and applies
  // it once. The second gives no rate, so the limit returns to kMaxEncodeFps, but the value stays
  // at the 15 left by the first row and nothing is applied.
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.maximum);
    fps_changes_.clear();
    // The entry has to be in the list before the signal comes, because the dialog answers the
    // signal by selecting the entry that matches the format.
    local->addItem(QStringLiteral("format"), QVariant::fromValue(c.item));
    vv::VideoFormat format;
    format.width = c.item.width;
    format.height = c.item.height;
    format.frame_rate = c.item.frame_rate;
    format.pixel_type = c.item.pixel_format;
    emit control()->sig_ChangeVideoFormat(device, format);
    EXPECT_EQ(local->currentIndex(), local->count() - 1);
    EXPECT_EQ(fps->minimum(), 1) << "never below one frame a second";
    EXPECT_EQ(fps->maximum(), c.maximum);
    EXPECT_EQ(fps->value(), c.value);
    EXPECT_EQ(fps_changes_, c.applied);
    EXPECT_EQ(Config(device).encode_fps, c.value);
  }
}

TEST_F(ConfVideoSettingDialogTest, ControlsApplyAndFollowTheControlCenter) {
  const vv::DeviceIdentity device = Camera(1);
  ConfVideoSettingDialog dialog(device, nullptr);
  auto* fps = dialog.findChild<QSlider*>("remote_fps_slider");
  auto* quality = dialog.findChild<QSlider*>("remote_quality_slider");
  auto* fps_label = dialog.findChild<QLabel*>("remote_fps_label");
  ASSERT_TRUE(fps && quality && fps_label);

  // A change by the user is applied at once.
  fps_changes_.clear();
  // A slider reports a change only when its value really differs, so the test picks 21 if the
  // slider already stands at 20. The quality below is handled the same way.
  fps->setValue(fps->value() == 20 ? 21 : 20);
  EXPECT_EQ(fps_changes_, std::vector<int>{fps->value()});
  EXPECT_EQ(Config(device).encode_fps, fps->value());
  EXPECT_EQ(fps_label->text(), QString("%1 Fps").arg(fps->value()));
  quality->setValue(quality->value() == 55 ? 56 : 55);
  EXPECT_EQ(Config(device).encode_quality, quality->value());

  // A change elsewhere moves the handles and labels, and calls nothing.
  const VideoCaptureSettings before = Config(device);
  fps_changes_.clear();
  // The signal is emitted by hand, without a call to the engine. If the dialog took the moved
  // handle for user input, it would store 9 and the comparison with the earlier configuration
  // would fail.
  emit control()->sig_ChangeVideoEncodeFps(device, 9);
  EXPECT_EQ(fps->sliderPosition(), 9);
  EXPECT_EQ(fps_label->text(), "9 Fps");
  emit control()->sig_ChangeVideoEncodeQuality(device, 77);
  EXPECT_EQ(quality->sliderPosition(), 77);
  EXPECT_EQ(dialog.findChild<QLabel*>("remote_quality_label")->text(), "77");
  // Another device's signals are not this dialog's.
  emit control()->sig_ChangeVideoEncodeFps(Camera(2), 3);
  EXPECT_EQ(fps->sliderPosition(), 9);
  EXPECT_EQ(Config(device), before);
  // Only the two signals above: the dialog answered neither with a call.
  EXPECT_EQ(fps_changes_, (std::vector<int>{9, 3}));

  // No encoder runs below one frame a second: refused, nothing stored.
  EXPECT_EQ(-2000, control()->ChangeVideoEncodeFps(device, 0));
  EXPECT_EQ(-2000, control()->ChangeVideoEncodeFps(device, -5));
  EXPECT_EQ(Config(device), before);

  // Mirror and rotate turn the camera's configuration.
  const int rotation = Config(device).capture_rotation;
  const int mirror = Config(device).capture_mirror_yaxis;
  dialog.findChild<QPushButton*>("video_rotate_button")->click();
  // The turn wraps around: from 270 a click leads to 0, not 360.
  EXPECT_EQ(Config(device).capture_rotation, (rotation + 90) % 360);
  dialog.findChild<QPushButton*>("video_mirror_y_button")->click();
  EXPECT_NE(Config(device).capture_mirror_yaxis, mirror);
  // This also covers the two refused rates above: they are reported by return value, without a
  // toast.
  EXPECT_TRUE(ShownToasts().empty());
}

TEST_F(ConfVideoSettingDialogTest, PreviewTitleBandAndRemoval) {
  const vv::DeviceIdentity device = Camera(2);
  ConfVideoSettingDialog dialog(device, nullptr);
  ASSERT_NE(dialog.preview(), nullptr);
  EXPECT_FALSE(dialog.preview()->IsFlagged());
  EXPECT_NE(dialog.preview()->video_source(), nullptr);
  EXPECT_EQ(dialog.preview()->device(), device.value);
  EXPECT_EQ(dialog.preview()->account(), "chair");

  // The top 32 pixels drag the dialog; below them nothing moves.
  dialog.show();
  dialog.move(100, 100);
  struct Case {
    int y;
    bool moves;
  } const kCases[] = {{5, true}, {31, true}, {40, false}, {200, false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.y);
    const QPoint start = dialog.pos();
    // The press point is worked out anew from the frame for each row, since an earlier drag has
    // moved the dialog. Global coordinates stay put while the dialog moves under them; the local
    // ones are derived for the event.
    const QPoint press = dialog.frameGeometry().topLeft() + QPoint(50, c.y);
    QMouseEvent down(QEvent::MouseButtonPress, dialog.mapFromGlobal(press),
                     press, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &down);
    const QPoint to = press + QPoint(30, 20);
    // As Qt does for real moves, the event names no button as its cause but lists the left one as
    // held.
    QMouseEvent move(QEvent::MouseMove, dialog.mapFromGlobal(to), to,
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &move);
    // The release ends the drag, so the next row starts from a fresh press.
    QMouseEvent up(QEvent::MouseButtonRelease, dialog.mapFromGlobal(to), to,
                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &up);
    // From a start at (100, 100) the first two rows lead to (130, 120) and (160, 140), and the
    // last two stay there.
    EXPECT_EQ(dialog.pos(), c.moves ? start + QPoint(30, 20) : start);
  }

  // Another device's removal leaves the dialog; its own rejects it.
  dialog.OnVideoDeviceChanged(Camera(1), false, 0, Camera(0), Camera(0));
  EXPECT_TRUE(dialog.isVisible());
  // This has to come last for this dialog, as the removal closes it. The close button is therefore
  // tried on a second one.
  dialog.OnVideoDeviceChanged(device, false, 0, Camera(0), Camera(0));
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  // Close stops the preview.
  ConfVideoSettingDialog second(device, nullptr);
  second.show();
  second.findChild<QPushButton*>("close_btn")->click();
  EXPECT_FALSE(second.isVisible());
  // The dialog is a local object that closing only hides, so its preview can still be asked. The
  // flag was false on a running preview; after closing it is set, and both source and renderer are
  // gone.
  EXPECT_TRUE(second.preview()->IsFlagged());
  EXPECT_EQ(second.preview()->video_source(), nullptr);
  EXPECT_EQ(second.preview()->renderer(), nullptr);
}

}  // namespace
}  // namespace conf
