// The control center's request to share the own screen or one window.
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_control_center_records.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {

namespace {

// The provider's capturer kinds.
constexpr int32_t kWindowCapturer = 0;
constexpr int32_t kScreenCapturer = 1;
// The request could not be sent: the room is not entered.
constexpr int kNotInRoom = -2008;

}  // namespace

int ConfControlCenter::RequestScreenShare(bool is_window, int32_t source) {
  DataCenter()->set_screen_share_source(static_cast<int64_t>(source));
  if (SSProvider* provider = EngineSSProvider())
    provider->SelectCapturer(is_window ? kWindowCapturer : kScreenCapturer);
  if (Base* base = EngineBase()) {
    if (is_window)
      base->SelectWindowSource(source);
    else
      base->SelectScreenSource(source);
  }
  Business* business = EngineBusiness();
  return business ? business->RequestScreenShare() : kNotInRoom;
}

}  // namespace conf
