// The data center's list of main frames and the windows they dock.
#include <QWidget>

#include <algorithm>

#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {

void ConfDataCenter::SetMainframeFactory(ConfMainframeFactory* factory) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  mainframe_factory_ = factory;
}

ConfMainframeHost* ConfDataCenter::CreateMainframe(int frame_index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (frame_index < 0 || frame_index >= kMaxScreenKeys)
    return nullptr;
  if (FindMainframe(frame_index))
    return nullptr;
  if (mainframes_.size() >= static_cast<size_t>(kMaxScreenKeys))
    return nullptr;
  if (!mainframe_factory_)
    return nullptr;
  ConfMainframeHost* frame = mainframe_factory_->MakeMainframe(frame_index);
  if (frame)
    mainframes_.push_back(frame);
  return frame;
}

ConfMainframeHost* ConfDataCenter::FindMainframe(int frame_index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  for (ConfMainframeHost* frame : mainframes_) {
    if (frame->frame_index() == frame_index)
      return frame;
  }
  return nullptr;
}

std::vector<int> ConfDataCenter::GetMainframeKeys() const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  std::vector<int> keys;
  for (const ConfMainframeHost* frame : mainframes_)
    keys.push_back(frame->frame_index());
  return keys;
}

void ConfDataCenter::RemoveMainframe(int frame_index) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  auto it = std::find_if(mainframes_.begin(), mainframes_.end(),
                         [frame_index](const ConfMainframeHost* frame) {
                           return frame->frame_index() == frame_index;
                         });
  if (it != mainframes_.end())
    mainframes_.erase(it);
}

void ConfDataCenter::CloseSecondaryMainframes() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  // Closing destroys a frame, which takes it off the list: walk a copy.
  const std::vector<ConfMainframeHost*> frames = mainframes_;
  for (ConfMainframeHost* frame : frames) {
    if (frame->frame_index() != 0)
      frame->window()->close();
  }
}

void ConfDataCenter::SetDockableWindow(ConfDockableKind kind,
                                       ConfDockableWindow* window) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  dockable_windows_[static_cast<size_t>(kind)] = window;
}

ConfDockableWindow* ConfDataCenter::GetDockableWindow(
    ConfDockableKind kind) const {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  return dockable_windows_[static_cast<size_t>(kind)];
}

}  // namespace conf
