// Video device notices from udev.
#include <libudev.h>

#include <cstring>

#include "media/video/device_event_source.h"

namespace media {

namespace {

class UdevDeviceEventSource : public DeviceEventSource {
 public:
  // Each step needs the one before, and a failure leaves monitor_ null, which the other methods
  // check. The "udev" source sends events after udev has handled them, so the device node is
  // already set up.
  UdevDeviceEventSource() {
    udev_ = udev_new();
    if (!udev_)
      return;
    monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
    if (!monitor_)
      return;
    // The filter goes in before receiving is enabled, so that events of other subsystems do not
    // queue up on the socket.
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor_, "video4linux",
                                                        nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor_) < 0) {
      udev_monitor_unref(monitor_);
      monitor_ = nullptr;
    }
  }

  ~UdevDeviceEventSource() override {
    if (monitor_)
      udev_monitor_unref(monitor_);
    if (udev_)
      udev_unref(udev_);
  }

  int fd() const override {
    return monitor_ ? udev_monitor_get_fd(monitor_) : -1;
  }

  std::optional<DeviceEvent> Receive() override {
    if (!monitor_)
      return std::nullopt;
    udev_device* device = udev_monitor_receive_device(monitor_);
    if (!device)
      return std::nullopt;
    // Actions other than "add" and "remove" leave the event with the action it was built with.
    DeviceEvent event;
    const char* action = udev_device_get_action(device);
    if (action && std::strcmp(action, "add") == 0)
      event.action = DeviceEvent::Action::kAdded;
    else if (action && std::strcmp(action, "remove") == 0)
      event.action = DeviceEvent::Action::kRemoved;
    if (const char* node = udev_device_get_devnode(device))
      event.device_node = node;
    // The action and node strings belong to the device, so both are read before this reference is
    // dropped.
    udev_device_unref(device);
    return event;
  }

 private:
  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
};

}  // namespace

std::unique_ptr<DeviceEventSource> DeviceEventSource::CreateUdev() {
  auto source = std::make_unique<UdevDeviceEventSource>();
  // A negative descriptor covers each way the constructor can fail.
  if (source->fd() < 0)
    return nullptr;
  return source;
}

}  // namespace media
