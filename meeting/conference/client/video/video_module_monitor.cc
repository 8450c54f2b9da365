// VideoModuleImpl: the module's part of the monitoring report and the
// texts its statistics tick reads.
#include <optional>
#include <string>

#include "meeting/conference/client/video/video_module_impl.h"
#include "meeting/conference/common/conf_shared_data.h"

namespace conf {

void VideoModuleImpl::FillRemoteMonitor(QConfRemoteMonitor* monitor) {
  if (!monitor)
    return;
  {
    ConfRemoteMonitor* report = monitor->Mutable();
    std::string addresses;
    if (shared_data()) {
      for (const ConfDataServerRunState& server :
           shared_data()->GetAccessServerRunState().Get().data_servers()) {
        if (server.server_attribute().type() != 1)
          continue;
        if (!addresses.empty())
          addresses += ";";
        addresses += server.server_state().address();
      }
    }
    report->set_video_server_address(addresses);
    const SelectedDataServer& server = selected_server();
    report->set_cur_video_server_address(server.address + ":" +
                                         std::to_string(server.port));
    for (int32_t i = 0; i < kVideoChannelCount; ++i) {
      ConfRemoteMonitor::ChannelStatus* channel = report->add_video_channels();
      channel->set_connected(channels_[i].authenticated.load() != 0);
      channel->set_connect_type(channels_[i].over_udp.load() ? "UDP" : "TCP");
    }
  }
  local_->FillLocalVideoStatus(monitor);
  remote_->FillRemoteMonitor(monitor);
}

std::optional<bool> VideoModuleImpl::PreviewAllowed(const std::string& account,
                                                    uint32_t device_id) const {
  if (!shared_data())
    return std::nullopt;
  const std::optional<QConfAttendee> attendee =
      shared_data()->FindAttendee(account);
  if (!attendee)
    return std::nullopt;
  // An attendee whose video is closed shows none.
  if (attendee->Get().video_closed())
    return false;
  // The published device bit 0 bars a camera from the others: its owner
  // sets it for a camera the user prohibited (and for a camera it has not
  // been told may be seen), and push 609 brings every change. A device the
  // record does not list yet has published nothing: the video keeps what it
  // had.
  for (const VideoDeviceState& device : attendee->Get().video_devices()) {
    if (device.device_id() == device_id)
      return !attendee->IsVideoDevicePreviewProhibited(device_id);
  }
  return std::nullopt;
}

std::string VideoModuleImpl::DeviceShowText(const std::string& account,
                                            uint32_t device_id) const {
  if (!shared_data())
    return std::string();
  std::optional<QConfAttendee> attendee =
      account == OwnAccount()
          ? std::optional<QConfAttendee>(shared_data()->GetOwnAttendee())
          : shared_data()->FindAttendee(account);
  if (!attendee)
    return std::string();
  for (const VideoDeviceState& device : attendee->Get().video_devices()) {
    if (device.device_id() == device_id)
      return device.showtext();
  }
  return std::string();
}

void VideoModuleImpl::set_text_options(const VideoTextOptions& options) {
  base::AutoLock lock(settings_lock_);
  settings_.debug_info = options.show_debug_info;
  settings_.text_type = options.text_type;
}

// The Video interface's own settings, so that what it was told is what
// the tick shows.
VideoTextOptions VideoModuleImpl::text_options() const {
  base::AutoLock lock(settings_lock_);
  VideoTextOptions options;
  options.show_debug_info = settings_.debug_info;
  options.text_type = settings_.text_type;
  return options;
}

}  // namespace conf
