// A V4L2 device layer with three pattern cameras, "/dev/video0" to
// "/dev/video2", all named "Fake Camera" (their identities are their
// nodes), for a program's media engine through jrtc::SetCameraFactoryMaker.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_THREE_CAMERAS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_THREE_CAMERAS_H_

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/jrtc/camera_factory_maker.h"
#include "core/vv/video/tests/support/pattern_camera.h"

namespace conf {

class ThreeCameras : public media::V4L2Device {
 public:
  static constexpr int kCount = 3;

  ThreeCameras();
  ~ThreeCameras() override;

  std::vector<std::string> ListDeviceNodes() override;
  int Open(const std::string& path) override;
  int Close(int fd) override;
  int Ioctl(int fd, unsigned long request, void* argument) override;
  void* Mmap(size_t length, int fd, off_t offset) override;
  int Munmap(void* address, size_t length) override;
  int Poll(int fd, int wake_fd, int timeout_ms) override;

  // A maker whose engine objects list these three cameras.
  static jrtc::CameraFactoryMaker Maker();

 private:
  // Each camera's descriptors are its own one's, moved apart by this much
  // per camera.
  static constexpr int kFdStride = 100;
  // The camera behind a descriptor and its own descriptor; -1 for none.
  int CameraOf(int fd, int* own_fd) const;

  std::array<std::unique_ptr<vv::pipeline_testing::PatternCamera>, kCount>
      cameras_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_THREE_CAMERAS_H_
