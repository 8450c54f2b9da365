// The data center's part of the windows that panels dock and that live in
// libraries above it: the whiteboard host, made only when a whiteboard
// window can be.
#include "meeting/conference/ui/brivantel_wrapper/brivantel_log.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_whiteboard_window.h"

namespace conf {

bool ConfDataCenter::CreateWhiteboardWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (whiteboard_window_)
    return true;
  if (!whiteboard_window_maker_)
    return false;
  if (const std::optional<QConfStartupOptions> options = GetStartupOptions();
      options && options->Get().disable_whiteboard()) {
    return false;
  }
  whiteboard_window_ =
      std::make_unique<ConfWhiteboardWindow>(whiteboard_window_maker_);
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

}  // namespace conf
