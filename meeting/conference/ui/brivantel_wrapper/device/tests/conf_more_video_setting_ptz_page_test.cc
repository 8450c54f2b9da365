// The "Ptz control" page of the more video setting dialog for the own
// camera over the program's engine in a room: the camera's stored serial
// line is a pseudo-terminal whose far end the test reads with the
// protocols' decoder.
#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTest>

#include "core/vv/ptz/ptz_interface.h"
#include "core/vv/ptz/tests/support/serial_frame_decoder.h"
#include "device/serial/tests/support/pty_pair.h"
#include "gtest/gtest.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/device/conf_more_video_setting_ptz_page.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

using Lines = std::vector<std::string>;

// Each test first opens the own camera's control on a pseudo-terminal, then builds the dialog, and
// at the end destroys the dialog before closing the control.
class ConfMoreVideoSettingPtzPageTest : public AvRoomEnteredTest {
 public:
  // The own camera's control opened on `pair` with `protocol` at address 1.
  void OpenControl(device::PtyPair& pair, int32_t protocol) {
    const vv::DeviceIdentity camera = Camera(0);
    PtzSerialSetting* serial =
        center()->GetPtzSerialSetting(camera.value, true);
    // A fatal assertion here only leaves this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to end the test as well.
    ASSERT_NE(serial, nullptr);
    *serial = PtzSerialSetting{protocol, 1, 9600, pair.cam_path()};
    // Every test starts without presets. A test that needs some must store them after this call,
    // or they are cleared again.
    center()->GetPtzPresetSetting(camera.value, true)->presets.clear();
    ASSERT_EQ(0, control()->OpenPtzControl(camera, false));
    // The type waited for is the protocol's number plus two, so a protocol numbered 1 is awaited
    // as type 3.
    const uint32_t type = static_cast<uint32_t>(2 + protocol);
    // The type is polled while events are pumped. Returning earlier could let a dialog be built
    // before the engine reports the control's type.
    ASSERT_TRUE(PumpUntil(
        [&] { return Own().GetVideoDevicePtzType(camera.value) == type; }));
  }

  // The caller owns the dialog, so a test can choose the moment at which it and its page are
  // destroyed.
  std::unique_ptr<ConfMoreVideoSettingDialog> MakeDialog() {
    auto dialog = std::make_unique<ConfMoreVideoSettingDialog>(
        0, center()->GetSelfAccount(), Camera(0), vv::kVideoRotation_0,
        vv::kMirrorNone, nullptr);
    dialog->show();
    return dialog;
  }
};

// The page is the dialog's third, built whether or not its tab is shown.
ConfMoreVideoSettingPtzPage* PageOf(QWidget* dialog) {
  // Gives null when the layout is missing or when the widget at that index is of another class.
  auto* pages = dialog->findChild<QStackedLayout*>("stackedLayout");
  return pages ? dynamic_cast<ConfMoreVideoSettingPtzPage*>(
                     pages->widget(ConfMoreVideoSettingDialog::kPtzPage))
               : nullptr;
}

// Each press must put one move frame on the line and each release one stop frame. The speed 31 is
// what the speed boxes hold when nobody has changed them.
TEST_F(ConfMoreVideoSettingPtzPageTest, PressAndReleaseStartAndStop) {
  device::PtyPair pair;
  ASSERT_TRUE(pair.ok());
  ASSERT_NO_FATAL_FAILURE(OpenControl(pair, vv::kPelcoD));
  std::unique_ptr<ConfMoreVideoSettingDialog> dialog = MakeDialog();
  // The camera has control: the tab is there and shows the page.
  auto* tab = dialog->findChild<QPushButton*>("ptz_page_button");
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(tab->text(), "Ptz control");
  tab->click();
  auto* pages = dialog->findChild<QStackedLayout*>("stackedLayout");
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->currentWidget(), PageOf(dialog.get()));

  // The frames are listed in the order they are sent. A straight direction has speed 0 on the
  // other axis, a diagonal has 31 on both.
  struct Case {
    const char* button;
    Lines frames;
  } const kCases[] = {
      {"up_button", {"move up pan 0 tilt 31", "stop"}},
      {"down_button", {"move down pan 0 tilt 31", "stop"}},
      {"left_button", {"move left pan 31 tilt 0", "stop"}},
      {"right_button", {"move right pan 31 tilt 0", "stop"}},
      {"left_up_button", {"move up-left pan 31 tilt 31", "stop"}},
      {"right_up_button", {"move up-right pan 31 tilt 31", "stop"}},
      {"left_down_button", {"move down-left pan 31 tilt 31", "stop"}},
      {"right_down_button", {"move down-right pan 31 tilt 31", "stop"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.button);
    auto* button = dialog->findChild<QPushButton*>(c.button);
    ASSERT_NE(button, nullptr);
    QTest::mousePress(button, Qt::LeftButton);
    QTest::mouseRelease(button, Qt::LeftButton);
    // Reading both frames here keeps this button's stop from being taken for the next button's
    // first frame.
    EXPECT_EQ(vv::ReadCameraFrames(pair, vv::kPelcoD, "1", c.frames.size()),
              c.frames);
  }

  // A release outside the pressed button stops the camera as well.
  auto* up = dialog->findChild<QPushButton*>("up_button");
  QTest::mousePress(up, Qt::LeftButton);
  // The point is in the button's own coordinates, 50 pixels past its lower right corner. Qt emits
  // no clicked signal for such a release, so stopping on clicked alone would leave the camera
  // moving.
  QTest::mouseRelease(up, Qt::LeftButton, Qt::NoModifier,
                      QPoint(up->width() + 50, up->height() + 50));
  EXPECT_EQ(vv::ReadCameraFrames(pair, vv::kPelcoD, "1", 2),
            (Lines{"move up pan 0 tilt 31", "stop"}));

  // A page that goes while the camera moves stops it first.
  QTest::mousePress(up, Qt::LeftButton);
  // Only the move is expected, because the button is still held down.
  EXPECT_EQ(vv::ReadCameraFrames(pair, vv::kPelcoD, "1", 1),
            (Lines{"move up pan 0 tilt 31"}));
  // No release event is sent, so the stop has to come from the destruction itself. The control is
  // still open at this point, which lets that frame reach the line.
  dialog.reset();
  EXPECT_EQ(vv::ReadCameraFrames(pair, vv::kPelcoD, "1", 1), (Lines{"stop"}));
  control()->ClosePtzControl(Camera(0), true);
}

// The control is opened anew for each protocol, with a fresh dialog, and the page's speed boxes
// are compared with that protocol's ranges.
TEST_F(ConfMoreVideoSettingPtzPageTest, SpeedBoxesFollowTheControlType) {
  struct Case {
    const char* name;
    int32_t protocol;
    // The pairs follow the order in which findChildren returns the boxes. Each value is half the
    // maximum, rounded down: 24 gives 12, 23 gives 11, 7 gives 3 and 63 gives 31.
    std::vector<std::pair<int, int>> boxes;  // (maximum, value)
    int zoom_speed;
  } const kCases[] = {
      {"VISCA", vv::kVisca, {{24, 12}, {23, 11}, {7, 3}}, 3},
      {"Pelco-P", vv::kPelcoP, {{63, 31}, {63, 31}}, -1},
      {"TAC", vv::kTAC, {{63, 31}, {63, 31}}, -1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    device::PtyPair pair;
    ASSERT_TRUE(pair.ok());
    ASSERT_NO_FATAL_FAILURE(OpenControl(pair, c.protocol));
    std::unique_ptr<ConfMoreVideoSettingDialog> dialog = MakeDialog();
    ConfMoreVideoSettingPtzPage* page = PageOf(dialog.get());
    ASSERT_NE(page, nullptr);
    const QList<QSpinBox*> boxes = page->findChildren<QSpinBox*>();
    // The counts must agree before the loop below indexes both lists.
    ASSERT_EQ(static_cast<size_t>(boxes.size()), c.boxes.size());
    for (size_t i = 0; i < c.boxes.size(); ++i) {
      EXPECT_EQ(boxes[i]->minimum(), 1) << i;
      EXPECT_EQ(boxes[i]->maximum(), c.boxes[i].first) << i;
      EXPECT_EQ(boxes[i]->value(), c.boxes[i].second) << i;
    }
    // With a third box the zoom speed is that box's value, 3 for VISCA. With two boxes the page
    // reports -1.
    EXPECT_EQ(page->zoom_speed(), c.zoom_speed);
    if (c.protocol == vv::kVisca) {
      auto* zoom = dialog->findChild<QPushButton*>("zoom_in_button");
      QTest::mousePress(zoom, Qt::LeftButton);
      QTest::mouseRelease(zoom, Qt::LeftButton);
      // Only the arrival of a frame is checked, not its content.
      EXPECT_EQ(vv::ReadCameraFrames(pair, c.protocol, "1", 1).size(), 1u);
    }
    // The dialog goes while the control is open, and the control is closed before this round's
    // terminal pair is destroyed and the next round opens the same camera.
    dialog.reset();
    control()->ClosePtzControl(Camera(0), true);
  }
}

TEST_F(ConfMoreVideoSettingPtzPageTest, PresetsAreStoredAndListed) {
  device::PtyPair pair;
  ASSERT_TRUE(pair.ok());
  ASSERT_NO_FATAL_FAILURE(OpenControl(pair, vv::kPelcoD));
  // The presets are stored after OpenControl, which clears them, and before the dialog is built,
  // so that the page finds them when it fills its list.
  const uint32_t camera = Camera(0).value;
  *center()->GetPtzPresetSetting(camera, true) =
      PtzPresetSetting{{{"2", "Door"}, {"12", "Never listed"}}, "2"};
  std::unique_ptr<ConfMoreVideoSettingDialog> dialog = MakeDialog();
  ConfMoreVideoSettingPtzPage* page = PageOf(dialog.get());
  auto* combo = page->findChild<QComboBox*>("preset_combo");
  auto* name = page->findChild<QLineEdit*>("preset_name_edit");
  auto* make_default = page->findChild<QCheckBox*>("default_checkbox");
  ASSERT_TRUE(combo && name && make_default);
  // The list has nine entries whatever is stored: the stored preset 12 does not add a tenth.
  ASSERT_EQ(combo->count(), 9);
  EXPECT_EQ(combo->itemText(0), "Preset 1");
  EXPECT_EQ(combo->itemText(1), "Preset 2(Door)");
  // An entry's index is its preset number less one, so the default preset "2" is selected at index
  // 1.
  EXPECT_EQ(combo->currentIndex(), 1);
  EXPECT_EQ(name->text(), "Door");
  EXPECT_TRUE(make_default->isChecked());
  EXPECT_EQ(name->maxLength(), 10);
  // Rebuilding keeps nine items.
  page->RefreshPresetCombo();
  EXPECT_EQ(combo->count(), 9);

  // "Set" stores the fifth preset as the default with its name.
  combo->setCurrentIndex(4);
  // Qt emits activated only for a user's choice, not for setCurrentIndex, so the test emits it
  // itself to make the page load the entry.
  emit combo->activated(4);
  // Preset 5 has no stored name and is not the default, so the values shown for preset 2 must be
  // gone.
  EXPECT_TRUE(name->text().isEmpty());
  EXPECT_FALSE(make_default->isChecked());
  name->setText("Window");
  make_default->setChecked(true);
  dialog->findChild<QPushButton*>("set_preset_button")->click();
  // Index 4 is sent to the camera as preset 5.
  EXPECT_EQ(vv::ReadCameraFrames(pair, vv::kPelcoD, "1", 1),
            (Lines{"set preset 5"}));
  // The stored setting is polled, as it need not have changed by the time the frame is read. The
  // default is a single string, so "5" replaces "2".
  ASSERT_TRUE(PumpUntil([&] {
    const PtzPresetSetting* stored =
        center()->GetPtzPresetSetting(camera, false);
    return stored && stored->default_preset == "5";
  }));
  EXPECT_EQ(center()->GetPtzPresetSetting(camera, false)->presets.at("5"),
            "Window");
  // The name must also be in the saved text, not only in the data center's memory.
  EXPECT_NE(SavedText().find("Window"), std::string::npos);

  // "Goto" sends the camera there; "Clean up" forgets the preset.
  dialog->findChild<QPushButton*>("goto_preset_button")->click();
  // The list still stands at index 4, so the same preset is addressed without choosing it again.
  EXPECT_EQ(vv::ReadCameraFrames(pair, vv::kPelcoD, "1", 1),
            (Lines{"goto preset 5"}));
  dialog->findChild<QPushButton*>("clean_preset_button")->click();
  EXPECT_EQ(center()->GetPtzPresetSetting(camera, false)->presets.count("5"),
            0u);
  // The dialog is destroyed first, while the control its page works with is still open.
  dialog.reset();
  control()->ClosePtzControl(Camera(0), true);
}

}  // namespace
}  // namespace conf
