// The data center's part of the windows that panels dock and that live in
// libraries above it: the "My device" side window's maker, and the
// whiteboard host, made only when a whiteboard window can be, the media
// player and the file share.
#include "meeting/conference/ui/brivantel_wrapper/brivantel_log.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_whiteboard_window.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"

namespace conf {

bool ConfDataCenter::CreateDeviceWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const ConfSideWindowMaker make =
      ConfWindowRegistry::Get<ConfWindow::kDeviceWindow>();
  if (!make) {
    BRIVANTEL_LOG(LOG_ERROR) << "no device window maker!";
    return false;
  }
  return make();
}

bool ConfDataCenter::CreateWhiteboardWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (whiteboard_window_)
    return true;
  const ConfHostedWindowMaker make =
      ConfWindowRegistry::Get<ConfWindow::kWhiteboard>();
  if (!make)
    return false;
  if (const std::optional<QConfStartupOptions> options = GetStartupOptions();
      options && options->Get().disable_whiteboard()) {
    return false;
  }
  whiteboard_window_ = std::make_unique<ConfWhiteboardWindow>(make);
  if (!whiteboard_window_->whiteboard()) {
    BRIVANTEL_LOG(LOG_ERROR) << "create whiteboard window failure!";
    whiteboard_window_.reset();
    return false;
  }
  SetDockableWindow(ConfDockableKind::kWhiteboard, whiteboard_window_.get());
  return true;
}

void ConfDataCenter::DestroyWhiteboardWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!whiteboard_window_)
    return;
  if (GetDockableWindow(ConfDockableKind::kWhiteboard) ==
      whiteboard_window_.get()) {
    SetDockableWindow(ConfDockableKind::kWhiteboard, nullptr);
  }
  whiteboard_window_.reset();
}

bool ConfDataCenter::CreateMediaPlayerWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (media_player_window_)
    return true;
  const ConfPanelWindowMaker make =
      ConfWindowRegistry::Get<ConfWindow::kMediaPlayer>();
  if (!make)
    return false;
  if (const std::optional<QConfStartupOptions> options = GetStartupOptions();
      options && options->Get().disable_media_player()) {
    return false;
  }
  media_player_window_ = make();
  return media_player_window_ != nullptr;
}

void ConfDataCenter::DestroyMediaPlayerWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A frame that held the window may have deleted it already.
  delete media_player_window_.data();
  media_player_window_ = nullptr;
}

bool ConfDataCenter::CreateFileShareWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const ConfPanelWindowMaker make =
      ConfWindowRegistry::Get<ConfWindow::kFileShare>();
  if (!make)
    return false;
  if (const std::optional<QConfStartupOptions> options = GetStartupOptions();
      options && options->Get().disable_file_share()) {
    return false;
  }
  // A new window replaces the one of an earlier conference.
  DestroyFileShareWindow();
  file_share_window_ = make();
  return file_share_window_ != nullptr;
}

void ConfDataCenter::DestroyFileShareWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // A frame that held the window may have deleted it already.
  delete file_share_window_.data();
  file_share_window_ = nullptr;
}

}  // namespace conf
