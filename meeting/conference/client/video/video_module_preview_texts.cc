// The video module: what the local previews and the remote viewers show
// over their pictures, by the Video interface's text type, custom text,
// debug switch and style, and the pictures remote viewers show when their
// pictures stop.
#include <optional>
#include <string>

#include "meeting/conference/client/video/video_look_images.h"
#include "meeting/conference/client/video/video_module_impl.h"

namespace conf {

namespace {

// The clock texts of types 2 and 3 are built by the tick, for cameras
// (device kinds 0 and 9) only.
bool ShowsClockText(int32_t type, uint32_t device) {
  const uint32_t kind = (device >> 16) & 0xFu;
  return (type == 2 || type == 3) && (kind == 0 || kind == 9);
}

// Types 0 and 5 show the device's show text, 1 the custom text, 4 the show
// text followed by the custom text (remote videos take 5 like 4); any other
// type shows nothing.
std::string ShowTextOfType(int32_t type,
                           const std::string& show_text,
                           const std::string& custom_text,
                           bool remote) {
  switch (type) {
    case 0:
      return show_text;
    case 1:
      return custom_text;
    case 4:
      return show_text + custom_text;
    case 5:
      return remote ? show_text + custom_text : show_text;
    default:
      return std::string();
  }
}

}  // namespace

std::string VideoModuleImpl::LocalPreviewText(uint32_t device) {
  int32_t type;
  bool debug;
  std::string custom;
  {
    base::AutoLock lock(settings_lock_);
    type = settings_.text_type;
    debug = settings_.debug_info;
    custom = settings_.custom_text;
  }
  if (debug || ShowsClockText(type, device))
    return local_->GetStatisticsText(device);
  if (local_->preview_mode())
    return std::string();
  return ShowTextOfType(type, DeviceShowText(OwnAccount(), device), custom,
                        false);
}

std::string VideoModuleImpl::RemoteViewerText(const std::string& account,
                                              uint32_t device,
                                              int32_t* placement) {
  int32_t type;
  bool debug;
  std::string custom;
  std::optional<std::string> own;
  {
    base::AutoLock lock(settings_lock_);
    type = settings_.text_type;
    debug = settings_.debug_info;
    custom = settings_.custom_text;
    auto it = settings_.remote_texts.find({account, device});
    if (it != settings_.remote_texts.end())
      own = it->second.first;
    if (own && placement)
      *placement = it->second.second;
  }
  if (debug || ShowsClockText(type, device))
    return remote_->GetStatisticsText(account, device);
  if (own)
    return *own;
  std::string show_name;
  GetRemoteVideoShowName(&show_name, account, device);
  return ShowTextOfType(type, show_name, custom, true);
}

void VideoModuleImpl::ApplyViewerText(RemoteVideoViewer* viewer,
                                      const vv::TextStyle& style,
                                      vv::OverlayPosition position) {
  const std::string text =
      RemoteViewerText(viewer->account(), viewer->device(), &position.position);
  viewer->SetText(text, style, position);
}

void VideoModuleImpl::RefreshRemoteTexts() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(interface_sequence_checker_);
  vv::OverlayPosition position;
  const vv::TextStyle style = ViewerTextStyle(&position);
  for (auto& viewer : viewers_)
    ApplyViewerText(viewer.get(), style, position);
}

void VideoModuleImpl::RefreshPreviewTexts() {
  vv::OverlayPosition position;
  const vv::TextStyle style = ViewerTextStyle(&position);
  for (uint32_t device : local_->DeviceIds())
    local_->SetPreviewText(device, LocalPreviewText(device), style, position);
  RefreshRemoteTexts();
}

void VideoModuleImpl::OnVideoShowTextChanged(const std::string& /*account*/,
                                             uint32_t /*device_id*/) {
  RefreshPreviewTexts();
}

void VideoModuleImpl::DressViewer(RemoteVideoViewer* viewer) {
  const VideoLookImages images = GetVideoLookImages();
  VideoPreviewOverlay::IdleImages idle;
  idle.wait = images.wait;
  idle.wait_delay = VideoLookImages::kWaitDelay;
  // A kind-6 device may pause for long without being gone.
  if (((viewer->device() >> 16) & 0xFu) != 6)
    idle.timeout = images.timeout;
  idle.timeout_delay = VideoLookImages::kTimeoutDelay;
  viewer->overlay()->SetIdleImages(idle);
  vv::OverlayPosition position;
  const vv::TextStyle style = ViewerTextStyle(&position);
  ApplyViewerText(viewer, style, position);
}

void VideoModuleImpl::TickViewers() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(interface_sequence_checker_);
  const base::FilePath barred_look = GetVideoLookImages().remote_disabled;
  for (auto& viewer : viewers_) {
    ShowWhetherBarred(viewer.get(), barred_look);
    viewer->overlay()->OnTick();
  }
}

// A video its owner bars shows the "switched off" picture in place of its
// last one, from the tick after the bar came until the one after it went.
void VideoModuleImpl::ShowWhetherBarred(RemoteVideoViewer* viewer,
                                        const base::FilePath& barred_look) {
  const bool barred =
      !remote_->GetState(viewer->account(), viewer->device()).preview_allowed;
  if (barred == viewer->shows_barred())
    return;
  viewer->overlay()->SetLookImage(barred ? barred_look : base::FilePath());
  viewer->set_shows_barred(barred);
}

}  // namespace conf
