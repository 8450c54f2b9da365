// The camera list's formats: enumerated once per device until a refresh.
#include "core/jrtc/capture/video_device_manager_impl.h"

#include <cstring>
#include <memory>

#include "gtest/gtest.h"
#include "media/video/tests/support/fake_v4l2_device.h"
#include "media/video/video_capture_device_factory.h"

namespace jrtc {
namespace {

TEST(VideoDeviceManagerImplTest, FormatsAreEnumeratedOncePerRefresh) {
  auto device = std::make_shared<media::FakeV4L2Device>();
  VideoDeviceManagerImpl manager(
      media::VideoCaptureDeviceFactory::CreateWithDevice(device));
  ASSERT_EQ(manager.GetDeviceCount(), 1);
  DeviceName camera;
  ASSERT_EQ(manager.GetDevice(0, &camera), 0);

  const int opens = device->camera_opens();
  const int count = manager.GetCapabilityCount(camera);
  ASSERT_EQ(count, 3);
  VideoFormat formats[3];
  for (int i = 0; i < count; ++i)
    ASSERT_EQ(manager.GetCapability(camera, i, &formats[i]), 0);
  VideoFormat unused;
  EXPECT_EQ(manager.GetCapability(camera, count, &unused), -1);
  EXPECT_EQ(manager.GetCapability(camera, -1, &unused), -1);
  EXPECT_EQ(manager.GetCapability(camera, 0, nullptr), -1);
  EXPECT_EQ(device->camera_opens(), opens + 1);
  EXPECT_EQ(formats[2].width, 1280);

  // A device change refreshes the list and with it the formats.
  manager.Refresh();
  const int refreshed = device->camera_opens();
  EXPECT_EQ(manager.GetCapabilityCount(camera), 3);
  ASSERT_EQ(manager.GetCapability(camera, 2, &unused), 0);
  EXPECT_EQ(unused.width, formats[2].width);
  EXPECT_EQ(device->camera_opens(), refreshed + 1);

  // A device that is not listed keeps nothing.
  DeviceName other = camera;
  std::strcpy(other.id, "/dev/video2");
  EXPECT_EQ(manager.GetCapabilityCount(other), 0);
  EXPECT_EQ(manager.GetCapabilityCount(other), 0);
}

}  // namespace
}  // namespace jrtc
