// Where device add and remove notices come from: udev's monitor for the
// "video4linux" subsystem here, a stand-in in tests. One thread at a time.
#ifndef MEDIA_VIDEO_DEVICE_EVENT_SOURCE_H_
#define MEDIA_VIDEO_DEVICE_EVENT_SOURCE_H_

#include <memory>
#include <optional>
#include <string>

namespace media {

struct DeviceEvent {
  enum class Action { kAdded, kRemoved, kChanged };
  Action action = Action::kChanged;
  std::string device_node;  // "/dev/video0"; may be empty
};

class DeviceEventSource {
 public:
  virtual ~DeviceEventSource() = default;
  // A descriptor that polls readable when an event waits; -1 when the
  // source could not be opened.
  virtual int fd() const = 0;
  // The waiting event, or nullopt when none (or one of no interest).
  virtual std::optional<DeviceEvent> Receive() = 0;

  // udev's monitor of video devices; null without udev.
  static std::unique_ptr<DeviceEventSource> CreateUdev();
};

}  // namespace media

#endif  // MEDIA_VIDEO_DEVICE_EVENT_SOURCE_H_
