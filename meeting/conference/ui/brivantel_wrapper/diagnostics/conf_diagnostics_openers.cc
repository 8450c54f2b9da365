/*
 * Two plain functions adapt the registry's function pointers to the windows: each gets its window
 * through GetInstance and shows it, the monitoring one for the account it is passed. Installing
 * stores their addresses; removing stores null in both slots, so the two entries change together.
 */
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_diagnostics_openers.h"

#include <string>

#include "meeting/conference/ui/brivantel_wrapper/conf_window_registry.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_monitor_window.h"
#include "meeting/conference/ui/brivantel_wrapper/diagnostics/conf_switch_server_window.h"

namespace conf {
namespace {

void ShowMonitor(const std::string& account) {
  ConfMonitorWindow::GetInstance(account)->ShowWindow();
}

void ShowSwitchServer() {
  ConfSwitchServerWindow::GetInstance()->ShowWindow();
}

}  // namespace

void InstallDiagnosticsWindowOpeners(bool install) {
  ConfWindowRegistry::Set<ConfWindow::kMonitoring>(install ? &ShowMonitor
                                                           : nullptr);
  ConfWindowRegistry::Set<ConfWindow::kServerSwitching>(
      install ? &ShowSwitchServer : nullptr);
}

}  // namespace conf
