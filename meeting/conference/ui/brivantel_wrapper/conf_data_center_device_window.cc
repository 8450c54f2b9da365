// The data center's part of the "My device" side window: its maker.
#include "meeting/conference/ui/brivantel_wrapper/brivantel_log.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {

bool ConfDataCenter::CreateDeviceWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!device_window_maker_) {
    BRIVANTEL_LOG(LOG_ERROR) << "no device window maker!";
    return false;
  }
  return device_window_maker_();
}

}  // namespace conf
