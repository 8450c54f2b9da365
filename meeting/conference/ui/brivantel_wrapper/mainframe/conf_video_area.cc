#include "meeting/conference/ui/brivantel_wrapper/mainframe/conf_video_area.h"

#include <utility>

namespace conf {
namespace {

ConfVideoAreaFactory& Factory() {
  static ConfVideoAreaFactory factory;
  return factory;
}

}  // namespace

void SetVideoAreaFactory(ConfVideoAreaFactory factory) {
  Factory() = std::move(factory);
}

ConfVideoArea* MakeVideoArea(int frame_index, QWidget* parent) {
  const ConfVideoAreaFactory& factory = Factory();
  return factory ? factory(frame_index, parent) : nullptr;
}

}  // namespace conf
