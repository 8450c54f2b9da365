// Test helper: camera arrivals and removals written into a pipe, in place
// of udev's monitor. One byte per event: 'a' a camera added, 'r' removed,
// 'c' changed; any other byte is an event of no interest. Events name the
// device node "/dev/video3".
#ifndef MEDIA_VIDEO_TESTS_SUPPORT_PIPE_DEVICE_EVENT_SOURCE_H_
#define MEDIA_VIDEO_TESTS_SUPPORT_PIPE_DEVICE_EVENT_SOURCE_H_

#include <optional>
#include <string_view>

#include "media/video/device_event_source.h"

namespace media {

class PipeDeviceEventSource : public DeviceEventSource {
 public:
  PipeDeviceEventSource();
  ~PipeDeviceEventSource() override;

  int fd() const override { return fds_[0]; }
  std::optional<DeviceEvent> Receive() override;

  int write_fd() const { return fds_[1]; }

 private:
  int fds_[2] = {-1, -1};
};

// Writes |events| into the pipe whose writing end is |write_fd|; false when
// not all of it went in.
bool WriteDeviceEvents(int write_fd, std::string_view events);

}  // namespace media

#endif  // MEDIA_VIDEO_TESTS_SUPPORT_PIPE_DEVICE_EVENT_SOURCE_H_
