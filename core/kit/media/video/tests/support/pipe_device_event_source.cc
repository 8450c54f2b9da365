/*
 * Turns single bytes from a pipe into device events, so that a test holding the writing end
 * decides what a watcher of the reading end sees.
 */
#include "media/video/tests/support/pipe_device_event_source.h"

#include <unistd.h>

namespace media {

PipeDeviceEventSource::PipeDeviceEventSource() {
  // A failed pipe leaves both ends at -1, which the destructor skips.
  if (pipe(fds_) != 0)
    fds_[0] = fds_[1] = -1;
}

PipeDeviceEventSource::~PipeDeviceEventSource() {
  // The writing end may be used by the test until the watcher is gone.
  if (fds_[0] >= 0)
    close(fds_[0]);
  if (fds_[1] >= 0)
    close(fds_[1]);
}

std::optional<DeviceEvent> PipeDeviceEventSource::Receive() {
  char c = 0;
  // Waits for a byte if the pipe is empty and still has a writer.
  if (read(fds_[0], &c, 1) != 1)
    return std::nullopt;
  DeviceEvent event;
  switch (c) {
    case 'a':
      event.action = DeviceEvent::Action::kAdded;
      break;
    case 'r':
      event.action = DeviceEvent::Action::kRemoved;
      break;
    case 'c':
      event.action = DeviceEvent::Action::kChanged;
      break;
    default:
      return std::nullopt;
  }
  event.device_node = "/dev/video3";
  return event;
}

bool WriteDeviceEvents(int write_fd, std::string_view events) {
  return write(write_fd, events.data(), events.size()) ==
         static_cast<ssize_t>(events.size());
}

}  // namespace media
