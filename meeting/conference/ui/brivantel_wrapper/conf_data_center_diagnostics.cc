// The data center's part of the diagnostics windows, which live in a
// library above it: the openers of the monitoring and server switching
// windows.
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"

namespace conf {

bool ConfDataCenter::ShowMonitorWindow(const std::string& account) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const ConfAccountWindowOpener show =
      ConfWindowRegistry::Get<ConfWindow::kMonitoring>();
  if (!show || account.empty())
    return false;
  show(account);
  return true;
}

bool ConfDataCenter::ShowSwitchServerWindow() {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  const ConfWindowOpener show =
      ConfWindowRegistry::Get<ConfWindow::kServerSwitching>();
  if (!show)
    return false;
  show();
  return true;
}

}  // namespace conf
