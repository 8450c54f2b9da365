// The control center's camera control of a local camera over the program's
// engine and modules: the camera's stored serial setting names a
// pseudo-terminal whose other end the test reads with the protocols'
// decoder, answering each frame where the protocol waits for a reply.
#include <optional>
#include <string>
#include <vector>

#include "core/vv/ptz/ptz_interface.h"
#include "core/vv/ptz/tests/support/serial_frame_decoder.h"
#include "device/serial/tests/support/pty_pair.h"
#include "gtest/gtest.h"
#include "meeting/conference/common/business/business_commands.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/control_center_room.h"

namespace conf {
namespace {

using Lines = std::vector<std::string>;

class ControlCenterPtzTest : public ControlCenterRoomTest {
 protected:
  // Enters the room as "chair" and finds the own camera, which the room
  // lists.
  void EnterWithCamera() {
    Enter("chair");
    ASSERT_TRUE(WaitFor([&] {
      const std::optional<QConfAttendee> own = Seen(self());
      return own && own->Get().video_devices_size() > 0;
    })) << "the own camera is not listed";
    camera_ = Seen(self())->Get().video_devices(0).device_id();
  }

  Lines ReadFrames(device::PtyPair& pair, int32_t protocol, size_t count) {
    return vv::ReadCameraFrames(pair, protocol, "1", count);
  }

  uint32_t camera_ = 0;
};

// Per protocol: the stored default preset 3 is gone to when the control
// opens, a move and a stop follow in order, and closing the control closes
// the port. TAC has no presets: its control starts with the move.
TEST_F(ControlCenterPtzTest, TheStoredSerialLineSteersTheLocalCamera) {
  ASSERT_NO_FATAL_FAILURE(EnterWithCamera());
  const uint32_t camera = camera_;
  const vv::DeviceIdentity device{camera};
  const struct {
    const char* name;
    int32_t protocol;
    Lines opened;  // read when the control opens
    Lines moved;   // PtzStartMove up-left at 10 (tilt 20 is not used)
    Lines stopped;
  } kCases[] = {
      {"Pelco-D",
       vv::kPelcoD,
       {"goto preset 3"},
       {"move up-left pan 10 tilt 10"},
       {"stop"}},
      {"Pelco-P",
       vv::kPelcoP,
       {"goto preset 3"},
       {"move up-left pan 10 tilt 10"},
       {"stop"}},
      {"VISCA",
       vv::kVisca,
       {"goto preset 3"},
       {"move up-left pan 10 tilt 10"},
       {"move stop pan 24 tilt 23", "zoom stop"}},
      {"TAC",
       vv::kTAC,
       {},
       {"move up-left pan 80 tilt 80"},
       {"stop", "trailer"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    device::PtyPair pair(device::PtyPair::CamEnd::kHangsUpOnClose);
    ASSERT_TRUE(pair.ok());
    PtzSerialSetting* serial = center()->GetPtzSerialSetting(camera, true);
    ASSERT_NE(nullptr, serial);
    *serial = PtzSerialSetting{c.protocol, 1, 9600, pair.cam_path()};
    PtzPresetSetting* presets = center()->GetPtzPresetSetting(camera, true);
    ASSERT_NE(nullptr, presets);
    *presets = PtzPresetSetting{{{"3", "Door"}, {"7", "Window"}}, "3"};

    const size_t published = Received(self(), kCmdVideoDeviceLevel);
    ASSERT_EQ(0, control()->OpenPtzControl(device, true));
    EXPECT_EQ(ReadFrames(pair, c.protocol, c.opened.size()), c.opened);
    // The room hears of the control's type (the protocol's, from 2).
    EXPECT_EQ(Seen(self())->GetVideoDeviceLevel(camera),
              static_cast<uint32_t>(2 + c.protocol));

    EXPECT_EQ(0, control()->PtzStartMove(device, vv::kPTZUpLeft, {10, 20}));
    EXPECT_EQ(0, control()->PtzStop(device));
    Lines want = c.moved;
    want.insert(want.end(), c.stopped.begin(), c.stopped.end());
    EXPECT_EQ(ReadFrames(pair, c.protocol, want.size()), want);

    control()->ClosePtzControl(device, false);
    EXPECT_TRUE(pair.HungUpWithin(10000)) << "the port stayed open";
    EXPECT_EQ(Seen(self())->GetVideoDeviceLevel(camera), 0u);
    // Closed: the camera takes no commands until it is opened again.
    EXPECT_EQ(-1, control()->PtzStop(device));
    SyncWithServer();
    EXPECT_EQ(Received(self(), kCmdVideoDeviceLevel), published + 2);
    // Kept, unless the close forgets it.
    EXPECT_NE(nullptr, center()->GetPtzSerialSetting(camera, false));
  }
}

// Without a stored serial line the local camera has no control; forgetting
// a control drops its stored line.
TEST_F(ControlCenterPtzTest, ALocalCameraNeedsItsStoredSerialLine) {
  ASSERT_NO_FATAL_FAILURE(EnterWithCamera());
  const uint32_t camera = camera_;
  const vv::DeviceIdentity device{camera};
  EXPECT_EQ(-2000, control()->OpenPtzControl(device, true));
  EXPECT_EQ(-1, control()->PtzStop(device));

  device::PtyPair pair(device::PtyPair::CamEnd::kHangsUpOnClose);
  ASSERT_TRUE(pair.ok());
  *center()->GetPtzSerialSetting(camera, true) =
      PtzSerialSetting{vv::kPelcoD, 1, 9600, pair.cam_path()};
  // No default preset: the control opens and sends nothing by itself.
  ASSERT_EQ(0, control()->OpenPtzControl(device, true));
  // Opened twice: the camera already has its control.
  EXPECT_EQ(-1, control()->OpenPtzControl(device, false));
  EXPECT_EQ(0, control()->PtzStop(device));
  EXPECT_EQ(ReadFrames(pair, vv::kPelcoD, 1), Lines{"stop"});
  control()->ClosePtzControl(device, true);
  EXPECT_TRUE(pair.HungUpWithin(10000));
  EXPECT_EQ(nullptr, center()->GetPtzSerialSetting(camera, false));
  EXPECT_EQ(-2000, control()->OpenPtzControl(device, true));
}

}  // namespace
}  // namespace conf
