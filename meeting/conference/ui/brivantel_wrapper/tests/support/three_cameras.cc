/*
 * Presents several pattern cameras as one V4L2 device layer by packing the camera's index into the
 * descriptors it hands out. Open() shifts the fake camera's own descriptor; the calls that take a
 * descriptor undo the shift through CameraOf() and forward to that camera. The shifted numbers
 * mean something only to this class.
 */
#include "meeting/conference/ui/brivantel_wrapper/tests/support/three_cameras.h"

#include <errno.h>
#include <sys/mman.h>

#include "base/bind.h"
#include "media/video/video_capture_device_factory.h"

namespace conf {

namespace {

const char* const kNodes[ThreeCameras::kCount] = {"/dev/video0", "/dev/video1",
                                                  "/dev/video2"};

}  // namespace

ThreeCameras::ThreeCameras() {
  for (auto& camera : cameras_)
    camera = std::make_unique<vv::pipeline_testing::PatternCamera>();
}

ThreeCameras::~ThreeCameras() = default;

std::vector<std::string> ThreeCameras::ListDeviceNodes() {
  return std::vector<std::string>(std::begin(kNodes), std::end(kNodes));
}

int ThreeCameras::Open(const std::string& path) {
  for (int i = 0; i < kCount; ++i) {
    if (path == kNodes[i]) {
      // The fake camera is given the first node's path whichever node was asked for; the index
      // alone tells them apart.
      const int fd = cameras_[i]->Open(kNodes[0]);
      // Own descriptor 7 of the second camera (i = 1) becomes 7 + 100 * 2 = 207. Own descriptors
      // must stay below kFdStride, or they would decode as a later camera's.
      return fd < 0 ? fd : fd + kFdStride * (i + 1);
    }
  }
  errno = ENOENT;
  return -1;
}

int ThreeCameras::CameraOf(int fd, int* own_fd) const {
  // 207 gives camera 207 / 100 - 1 = 1 and own descriptor 7. Values below 100 or from 400 up
  // belong to no camera and leave own_fd unset.
  const int camera = fd / kFdStride - 1;
  if (camera < 0 || camera >= kCount)
    return -1;
  *own_fd = fd % kFdStride;
  return camera;
}

int ThreeCameras::Close(int fd) {
  int own = 0;
  const int camera = CameraOf(fd, &own);
  return camera < 0 ? -1 : cameras_[camera]->Close(own);
}

int ThreeCameras::Ioctl(int fd, unsigned long request, void* argument) {
  int own = 0;
  const int camera = CameraOf(fd, &own);
  if (camera < 0) {
    errno = EINVAL;
    return -1;
  }
  return cameras_[camera]->Ioctl(own, request, argument);
}

void* ThreeCameras::Mmap(size_t length, int fd, off_t offset) {
  int own = 0;
  const int camera = CameraOf(fd, &own);
  return camera < 0 ? MAP_FAILED : cameras_[camera]->Mmap(length, own, offset);
}

int ThreeCameras::Munmap(void* address, size_t length) {
  // The fake cameras only count their mappings.
  return cameras_[0]->Munmap(address, length);
}

int ThreeCameras::Poll(int fd, int wake_fd, int timeout_ms) {
  int own = 0;
  const int camera = CameraOf(fd, &own);
  return camera < 0 ? -1 : cameras_[camera]->Poll(own, wake_fd, timeout_ms);
}

jrtc::CameraFactoryMaker ThreeCameras::Maker() {
  return base::BindRepeating(
      [](std::shared_ptr<media::V4L2Device> cameras) {
        return media::VideoCaptureDeviceFactory::CreateWithDevice(cameras);
      },
      std::shared_ptr<media::V4L2Device>(std::make_shared<ThreeCameras>()));
}

}  // namespace conf
