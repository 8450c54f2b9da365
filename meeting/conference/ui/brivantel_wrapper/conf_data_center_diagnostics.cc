// The data center's part of the diagnostics windows, which live in a
// library above it: the openers of the monitoring and server switching
// windows.
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {

bool ConfDataCenter::ShowMonitorWindow(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!diagnostics_window_openers_.show_monitor || account.empty())
    return false;
  diagnostics_window_openers_.show_monitor(account);
  return true;
}

bool ConfDataCenter::ShowSwitchServerWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (!diagnostics_window_openers_.show_switch_server)
    return false;
  diagnostics_window_openers_.show_switch_server();
  return true;
}

}  // namespace conf
