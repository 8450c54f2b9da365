// What a start of the data center hands the engine from the user's
// settings file, read back from the engine and the devices: a camera's serial
// line is under camera control from the start (the far end of a
// pseudo-terminal reads its frames), a camera the user barred from remote
// preview starts barred and every other one allowed, the screen share's
// encode quality is the stored one, and "Compatible acquisition card"
// chooses libv4l2's conversion layer for the cameras of that start. A
// camera that joins later (a picture file opened as a camera) is allowed too,
// unless the user barred it.
#include <QImage>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "core/jrtc/camera_factory_maker.h"
#include "core/vv/ptz/ptz_interface.h"
#include "core/vv/ptz/tests/support/serial_frame_decoder.h"
#include "device/serial/tests/support/pty_pair.h"
#include "gtest/gtest.h"
#include "media/video/v4l2_device.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"
#include "meeting/conference/ui/brivantel_wrapper/tests/support/three_cameras.h"
#include "meeting/conference/ui/brivantel_wrapper/wrapper/tests/support/ui_thread.h"

namespace conf {
namespace {

class SettingsAtStartTest : public testing::Test {
 protected:
  void SetUp() override {
    EnsureUiThread();
    ASSERT_TRUE(dir_.CreateUniqueTempDir());
    ASSERT_TRUE(MakeTestProgramFolder(dir_.GetPath()));
    jrtc::SetCameraFactoryMaker(ThreeCameras::Maker());
  }
  void TearDown() override {
    Stop();
    ConfDataCenter::SetProgramRootForTesting(std::nullopt);
    jrtc::SetCameraFactoryMaker(jrtc::CameraFactoryMaker());
    media::V4L2Device::UseConversionLayer(false);
  }
  // The user's settings file, as a save leaves it.
  void WriteSettings(const base::FilePath& file, const std::string& json) {
    ASSERT_TRUE(base::CreateDirectory(file.DirName()));
    ASSERT_TRUE(base::WriteFile(file, json));
  }
  void Start() {
    center_ = ConfDataCenter::GetInstance(true);
    center_->parameters()->language = "en";
    ASSERT_TRUE(center_->Init(nullptr));
    center_->engine_holder()->video()->GetLocalVideoDevices(&cameras_);
    ASSERT_EQ(cameras_.size(), static_cast<size_t>(ThreeCameras::kCount));
  }
  void Stop() {
    if (ConfDataCenter* center = ConfDataCenter::GetInstance(false)) {
      center->Uninit();
      ConfDataCenter::DestroyInstance();
    }
    center_ = nullptr;
  }
  QConfAttendee Own() { return center_->GetEngine()->GetOwnAttendee(); }

  base::ScopedTempDir dir_;
  ConfDataCenter* center_ = nullptr;
  std::vector<LocalVideoDevice> cameras_;
};

TEST_F(SettingsAtStartTest, TheStoredChoicesHoldFromTheStart) {
  // A start with nothing stored: no camera control, every camera allowed,
  // the plain device calls.
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::vector<LocalVideoDevice> cameras = cameras_;
  const base::FilePath user_file = center_->settings()->user_file();
  for (const LocalVideoDevice& camera : cameras) {
    SCOPED_TRACE(camera.id_string);
    EXPECT_FALSE(Own().IsVideoDevicePreviewProhibited(camera.id));
    EXPECT_EQ(Own().GetVideoDeviceLevel(camera.id), 0u);
  }
  EXPECT_EQ(-1, center_->control_center()->PtzStop(
                    vv::DeviceIdentity{cameras[0].id}));
  EXPECT_FALSE(media::V4L2Device::ConversionLayerChosen());
  Stop();

  device::PtyPair pair(device::PtyPair::CamEnd::kHangsUpOnClose);
  ASSERT_TRUE(pair.ok());
  WriteSettings(user_file, R"({"version":"7.1",
    "video":{"disable_remote_preview_video_list":[")" +
                               cameras[1].id_string + R"("],
             "advanced":{"compatible_acquisition_card":true},
             "ptz":{"serial_setting":[{"guid":")" +
                               cameras[0].id_string +
                               R"(","protocol":3,"com_port":")" +
                               pair.cam_path() +
                               R"(","baud_rate":9600,"logic_adress":1}]}},
    "screen_share":{"encode_quality":35}})");
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(cameras_[0].id_string, cameras[0].id_string);

  // The serial line is open: the own record has the control's type (Pelco-D
  // is published as 5) and a stop reaches the camera's end.
  const vv::DeviceIdentity controlled{cameras_[0].id};
  EXPECT_EQ(Own().GetVideoDeviceLevel(controlled.value),
            static_cast<uint32_t>(2 + vv::kPelcoD));
  const int stopped = center_->control_center()->PtzStop(controlled);
  EXPECT_EQ(0, stopped);
  if (stopped == 0) {
    EXPECT_EQ(vv::ReadCameraFrames(pair, vv::kPelcoD, "1", 1),
              std::vector<std::string>{"stop"});
  }

  // Only the barred camera is barred.
  for (size_t i = 0; i < cameras_.size(); ++i) {
    SCOPED_TRACE(cameras_[i].id_string);
    EXPECT_EQ(Own().IsVideoDevicePreviewProhibited(cameras_[i].id), i == 1);
  }
  EXPECT_EQ(center_->engine_holder()->ss_provider()->GetEncoderMode(), 35);
  EXPECT_TRUE(media::V4L2Device::ConversionLayerChosen());
  EXPECT_TRUE(media::V4L2Device::CreateSystem()->Converts());

  // The control ends with the program.
  Stop();
  if (stopped == 0) {
    EXPECT_TRUE(pair.HungUpWithin(10000)) << "the port stayed open";
  }
}

// The engine starts a camera it was not told of as barred: one that joins
// after the start is allowed by the data center, unless it is on the
// user's list of barred cameras.
TEST_F(SettingsAtStartTest, ACameraThatJoinsLaterIsAllowedUnlessBarred) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::string file = dir_.GetPath().AppendASCII("clip.png").value();
  QImage picture(320, 240, QImage::Format_RGB32);
  picture.fill(Qt::green);
  ASSERT_TRUE(picture.save(QString::fromStdString(file), "PNG"));
  Base* base = center_->GetEngine();
  const auto joined = [&]() -> std::optional<uint32_t> {
    for (const QVideoDeviceState& state : Own().ListVideoDevices()) {
      bool known = false;
      for (const LocalVideoDevice& camera : cameras_)
        known = known || camera.id == state->device_id();
      if (!known)
        return state->device_id();
    }
    return std::nullopt;
  };
  // Each arrival as the user interface hears of it, after the data
  // center did.
  struct Arrivals : ConfVideoWrapper::Observer {
    void OnVideoDeviceChanged(vv::DeviceIdentity device,
                              bool added,
                              int,
                              vv::DeviceIdentity,
                              vv::DeviceIdentity) override {
      if (added)
        devices.push_back(device.value);
    }
    std::vector<uint32_t> devices;
  } arrivals;
  center_->video_wrapper()->AddObserver(&arrivals);
  for (bool barred : {false, true}) {
    SCOPED_TRACE(barred ? "barred" : "not barred");
    arrivals.devices.clear();
    ASSERT_TRUE(base->AddFileVideoSource(file, "Clip"));
    ASSERT_TRUE(PumpUntil([&] { return joined().has_value(); }));
    const uint32_t device = *joined();
    ASSERT_TRUE(PumpUntil([&] {
      return std::count(arrivals.devices.begin(), arrivals.devices.end(),
                        device) > 0;
    }));
    EXPECT_EQ(Own().IsVideoDevicePreviewProhibited(device), barred);
    if (!barred) {
      // The user bars it, as the device menu does in a room: the list
      // keeps it and the engine forgets that it may be seen.
      LocalVideoDevice record;
      center_->engine_holder()->video()->GetLocalVideoDevice(&record, device);
      ASSERT_FALSE(record.id_string.empty());
      center_->settings()->video.disable_remote_preview_video_list.insert(
          record.id_string);
      center_->engine_holder()->business()->SetRemotePreviewProhibited(device,
                                                                       true);
    }
    base->RemoveFileVideoSource(file);
    ASSERT_TRUE(PumpUntil([&] { return !joined().has_value(); }));
  }
  center_->video_wrapper()->RemoveObserver(&arrivals);
}

}  // namespace
}  // namespace conf
