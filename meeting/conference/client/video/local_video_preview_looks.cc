// LocalVideoManager: the texts and look pictures of the local previews.
#include "base/logging.h"
#include "meeting/conference/client/video/local_video_manager.h"
#include "meeting/conference/client/video/video_look_images.h"

namespace conf {

void LocalVideoManager::SetPreviewMode(bool black) {
  preview_black_ = black;
  base::AutoLock lock(lock_);
  for (auto& preview : previews_)
    ApplyPreviewLookLocked(preview.get());
}

void LocalVideoManager::SetPreviewText(uint32_t device_id,
                                       const std::string& text,
                                       const vv::TextStyle& style,
                                       const vv::OverlayPosition& position) {
  base::AutoLock lock(lock_);
  preview_texts_[device_id] = PreviewText{text, style, position};
  for (auto& preview : previews_) {
    if (preview->device_id() == device_id)
      preview->SetText(text, style, position);
  }
}

std::string LocalVideoManager::GetPreviewText(uint32_t device_id) {
  base::AutoLock lock(lock_);
  auto it = preview_texts_.find(device_id);
  return it == preview_texts_.end() ? std::string() : it->second.text;
}

void LocalVideoManager::ApplyPreviewLookLocked(LocalPreviewSink* preview) {
  auto text = preview_texts_.find(preview->device_id());
  if (text != preview_texts_.end()) {
    preview->SetText(text->second.text, text->second.style,
                     text->second.position);
  }
  // The desktop's own preview would show itself again and again: it shows
  // its picture instead. In preview mode a camera shows the disabled
  // picture, or black pictures when there is none.
  const VideoLookImages images = GetVideoLookImages();
  base::FilePath look;
  if (vv::DeviceIdentity{preview->device_id()}.GetKind() == 1)
    look = images.desktop;
  else if (preview_black_ && !images.local_disabled.empty())
    look = images.local_disabled;
  if (!preview->overlay()->SetLookImage(look))
    LOG(ERROR) << "video_local: look picture " << look.value()
               << " does not load";
}

}  // namespace conf
