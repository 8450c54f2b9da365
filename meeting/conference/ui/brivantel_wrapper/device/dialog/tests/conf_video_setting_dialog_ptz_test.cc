// The camera-control section of the video device setting dialog over the
// program's engine in a room: the serial ports are pseudo-terminal pairs
// linked into a folder of the test as "ttyUSB0" and "ttyUSB1", whose far
// ends the test reads with the protocols' decoder.
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "core/vv/ptz/ptz_interface.h"
#include "core/vv/ptz/tests/support/serial_frame_decoder.h"
#include "device/serial/tests/support/pty_pair.h"
#include "gtest/gtest.h"
#include "meeting/conference/common/serial_port_enumerator.h"
#include "meeting/conference/ui/brivantel_wrapper/device/dialog/conf_video_setting_dialog.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/av_room.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

using Lines = std::vector<std::string>;

class ConfVideoSettingDialogPtzTest : public AvRoomEnteredTest {
 public:
  void SetUp() override {
    AvRoomEnteredTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
      return;
    ports_ = dir_.GetPath().AppendASCII("ports").value();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(ports_)));
  }

  // Links the pairs' camera ends into the ports folder and lists them.
  void UsePorts(std::vector<device::PtyPair*> pairs) {
    for (size_t i = 0; i < pairs.size(); ++i) {
      const std::string link = PortName(i);
      ASSERT_EQ(0, symlink(pairs[i]->cam_path().c_str(), link.c_str()));
    }
    center()->SetSerialPortEnumeratorForTesting(
        std::make_unique<DeviceSerialPortEnumerator>(ports_));
  }
  std::string PortName(size_t index) const {
    return ports_ + "/ttyUSB" + std::to_string(index);
  }

  std::string ports_;
};

template <typename T>
T* Child(QWidget* dialog, const char* name) {
  return dialog->findChild<T*>(QString::fromLatin1(name));
}

// Chooses the item with `text` as the user does in the popup.
void Choose(QComboBox* combo, const QString& text) {
  const int index = combo->findText(text);
  ASSERT_GE(index, 0) << text.toStdString();
  combo->setCurrentIndex(index);
  emit combo->activated(index);
}

TEST_F(ConfVideoSettingDialogPtzTest,
       TheSectionStoresTheLineAndReopensControl) {
  device::PtyPair first, second;
  ASSERT_TRUE(first.ok());
  ASSERT_TRUE(second.ok());
  ASSERT_NO_FATAL_FAILURE(UsePorts({&first, &second}));
  // Every port offered here is one a peer may name.
  EXPECT_EQ(center()->GetSerialPortNames(),
            (std::vector<std::string>{PortName(0), PortName(1)}));
  const vv::DeviceIdentity camera = Camera(0);
  center()->RemovePtzSerialSetting(camera.value);

  ConfVideoSettingDialog dialog(camera, nullptr);
  dialog.show();
  auto* type = Child<QComboBox>(&dialog, "ptz_type");
  auto* port = Child<QComboBox>(&dialog, "ptz_com_port");
  auto* baud = Child<QComboBox>(&dialog, "ptz_baud_rate");
  auto* address = Child<QLineEdit>(&dialog, "ptz_address_bit_edit");
  auto* group = Child<QGroupBox>(&dialog, "ptz_group");
  ASSERT_TRUE(type && port && baud && address && group);
  EXPECT_TRUE(Child<QLabel>(&dialog, "ptz_tip")->isHidden());
  EXPECT_TRUE(group->isEnabled());
  EXPECT_TRUE(group->isHidden());

  // Without a stored setting: "None", the first port, "110" and 0, the
  // line's controls off.
  EXPECT_EQ(type->currentText(), "None");
  EXPECT_EQ(port->currentData().toString().toStdString(), PortName(0));
  EXPECT_EQ(baud->currentText(), "110");
  EXPECT_EQ(address->text(), "0");
  EXPECT_FALSE(port->isEnabled());
  EXPECT_FALSE(baud->isEnabled());
  EXPECT_FALSE(address->isEnabled());

  // "Pelco_P" stores the line, reopens control and tells the room (type
  // 2 + protocol); a move then goes down the chosen line (a tilt carries
  // no pan speed).
  Choose(type, "Pelco_P");
  PtzSerialSetting* stored = center()->GetPtzSerialSetting(camera.value, false);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(*stored, (PtzSerialSetting{vv::kPelcoP, 0, 110, PortName(0)}));
  EXPECT_TRUE(port->isEnabled());
  EXPECT_NE(SavedText().find(PortName(0)), std::string::npos);
  EXPECT_TRUE(
      PumpUntil([&] { return Own().GetVideoDeviceLevel(camera.value) == 4u; }));
  ASSERT_EQ(0, control()->PtzStartMove(camera, vv::kPTZUp, {31, 31}));
  ASSERT_EQ(0, control()->PtzStop(camera));
  EXPECT_EQ(vv::ReadCameraFrames(first, vv::kPelcoP, "0", 2),
            (Lines{"move up pan 0 tilt 31", "stop"}));

  // The same choice again changes nothing and writes nothing.
  SaveAndAge();
  Choose(type, "Pelco_P");
  EXPECT_FALSE(SavedFileRewritten());

  // Another port and line speed: the frames go to the new line.
  Choose(port, QString::fromStdString(PortName(1)));
  Choose(baud, "9600");
  EXPECT_EQ(*stored, (PtzSerialSetting{vv::kPelcoP, 0, 9600, PortName(1)}));
  ASSERT_EQ(0, control()->PtzStartMove(camera, vv::kPTZDown, {31, 31}));
  EXPECT_EQ(vv::ReadCameraFrames(second, vv::kPelcoP, "0", 1),
            (Lines{"move down pan 0 tilt 31"}));
  EXPECT_TRUE(first.NothingWithin(0));

  // The address takes 0 to 255: "256" stops at the third digit.
  address->clear();
  QTest::keyClicks(address, "256");
  EXPECT_EQ(address->text(), "25");
  EXPECT_EQ(stored->logic_address, 25);
  address->clear();
  QTest::keyClicks(address, "255");
  EXPECT_EQ(stored->logic_address, 255);

  // "None" closes control and forgets the line.
  Choose(type, "None");
  EXPECT_EQ(center()->GetPtzSerialSetting(camera.value, false), nullptr);
  EXPECT_FALSE(port->isEnabled());
  EXPECT_FALSE(address->isEnabled());
  EXPECT_TRUE(
      PumpUntil([&] { return Own().GetVideoDeviceLevel(camera.value) == 0u; }));
  EXPECT_EQ(SavedText().find(PortName(1)), std::string::npos);
}

TEST_F(ConfVideoSettingDialogPtzTest, TheSectionFoldsAndScrollsIntoView) {
  device::PtyPair pair;
  ASSERT_TRUE(pair.ok());
  ASSERT_NO_FATAL_FAILURE(UsePorts({&pair}));
  ConfVideoSettingDialog dialog(Camera(0), nullptr);
  dialog.resize(490, 500);
  dialog.show();
  auto* check = Child<QCheckBox>(&dialog, "show_ptz_check");
  auto* group = Child<QGroupBox>(&dialog, "ptz_group");
  auto* scroll = Child<QScrollArea>(&dialog, "workspace_scroll");
  ASSERT_TRUE(check && group && scroll);
  EXPECT_EQ(check->text(), "Display PTZ setting");
  check->click();
  EXPECT_TRUE(group->isVisible());
  EXPECT_EQ(check->text(), "Hide PTZ setting");
  QScrollBar* bar = scroll->verticalScrollBar();
  EXPECT_TRUE(PumpUntil(
      [&] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }));
  check->click();
  EXPECT_TRUE(group->isHidden());
  EXPECT_EQ(check->text(), "Display PTZ setting");
}

TEST_F(ConfVideoSettingDialogPtzTest, WithoutAPortTheSectionSaysSo) {
  ASSERT_NO_FATAL_FAILURE(UsePorts({}));
  ConfVideoSettingDialog dialog(Camera(0), nullptr);
  auto* tip = Child<QLabel>(&dialog, "ptz_tip");
  ASSERT_NE(tip, nullptr);
  EXPECT_FALSE(tip->isHidden());
  EXPECT_EQ(tip->text(), "No detectable COM interface!");
  EXPECT_FALSE(Child<QGroupBox>(&dialog, "ptz_group")->isEnabled());
  EXPECT_EQ(Child<QComboBox>(&dialog, "ptz_com_port")->count(), 0);

  // A web camera (kind 2) has no section.
  ConfVideoSettingDialog web(vv::DeviceIdentity{0x00020001u}, nullptr);
  EXPECT_EQ(Child<QGroupBox>(&web, "ptz_group"), nullptr);
  EXPECT_EQ(Child<QCheckBox>(&web, "show_ptz_check"), nullptr);
}

}  // namespace
}  // namespace conf
