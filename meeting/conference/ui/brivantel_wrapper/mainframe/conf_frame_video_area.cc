#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_frame_video_area.h"

#include <utility>

namespace conf {
namespace {

ConfFrameVideoAreaFactory& Factory() {
  static ConfFrameVideoAreaFactory factory;
  return factory;
}

}  // namespace

void SetVideoAreaFactory(ConfFrameVideoAreaFactory factory) {
  Factory() = std::move(factory);
}

ConfFrameVideoArea* MakeVideoArea(int frame_index, QWidget* parent) {
  const ConfFrameVideoAreaFactory& factory = Factory();
  return factory ? factory(frame_index, parent) : nullptr;
}

}  // namespace conf
