// The data center's part of the video tools: the snapshot and temporary
// folders, the screens a round tour may run on and a camera's capture
// formats as the video dialogs list them.
#include <algorithm>

#include <QComboBox>

#include "meeting/conference/common/engine/engine_interfaces.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_option_lists.h"

namespace conf {

base::FilePath ConfDataCenter::GetVideoSnapshotDir() {
  if (!folders_)
    return base::FilePath();
  const QString configured =
      settings_ ? settings_->video.snapshots_path : QString();
  return folders_->GetVideoSnapshotDir(
      base::FilePath(configured.toStdString()));
}

base::FilePath ConfDataCenter::GetTempDir() {
  return folders_ ? folders_->GetTempDir() : base::FilePath();
}

void ConfDataCenter::FillScreenIndexCombo(QComboBox* combo) {
  std::vector<int> keys = GetMainframeKeys();
  std::sort(keys.begin(), keys.end());
  for (int key : keys)
    combo->addItem(QObject::tr("%1 screen").arg(key + 1), key);
}

vv::VideoFormat ConfDataCenter::FillPixelFormatCombo(QComboBox* combo,
                                                     uint32_t device) {
  std::vector<tag_LocalResolutionData> items;
  tag_LocalResolutionData current;
  Video* video = video_wrapper_ ? video_wrapper_->video() : nullptr;
  if (video) {
    std::vector<VideoDeviceFormat> formats;
    video->GetDeviceCaptureFormats(&formats, device);
    for (const VideoDeviceFormat& format : formats) {
      tag_LocalResolutionData item;
      item.width = format.width;
      item.height = format.height;
      item.frame_rate = format.frame_rate;
      item.pixel_format = format.pixel_format;
      items.push_back(item);
    }
    VideoCaptureSettings config;
    if (video->GetCaptureConfig(device, &config) == 0) {
      current.width = config.capture_width;
      current.height = config.capture_height;
      current.frame_rate = config.capture_fps;
      current.pixel_format = config.capture_type;
    }
  }
  const tag_LocalResolutionData selected =
      FillLocalResolutionCombo(combo, items, current);
  vv::VideoFormat format;
  format.width = selected.width;
  format.height = selected.height;
  format.frame_rate = selected.frame_rate;
  format.pixel_type = selected.pixel_format;
  return format;
}

}  // namespace conf
