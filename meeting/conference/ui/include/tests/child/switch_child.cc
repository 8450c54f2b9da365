// Reads its own switches the way the client does, then reports on stdout
// and waits for its stdin to close before it ends, so that a test can look
// at its argument memory meanwhile.
//
//   conf_ui_include_switch_child -log_root=FOLDER <switches...>
//
// Prints "read <ok> <rp length> <pp length> <rtoken length>" once the
// switches are read (never the values), and "done" after its log is
// written.
#include <unistd.h>

#include <cstdio>

#include "base/command_line.h"
#include "base/file_path.h"
#include "base/path_service.h"
#include "core/jbase/logging_time.h"
#include "meeting/conference/ui/include/secret_switches.h"
#include "meeting/conference/ui/include/startup_parameters.h"

int main(int argc, char** argv) {
  if (!conf::InitCommandLineHidingSecrets(argc, argv))
    return 2;
  const base::CommandLine* line = base::CommandLine::ForCurrentProcess();
  // The tagged log goes below the program folder; the test names one.
  base::PathService::Override(base::DIR_MODULE,
                              line->GetSwitchValuePath("log_root"));
  conf::StartupParameters parameters;
  const bool ok = parameters.LoadStartupParameters();
  std::printf("read %d %zu %zu %zu\n", ok ? 1 : 0,
              parameters.room_password.size(), parameters.proxy_password.size(),
              parameters.room_token.size());
  std::fflush(stdout);
  char byte;
  while (read(STDIN_FILENO, &byte, 1) > 0) {
  }
  internal::LogTimeHelper::GetInstance()->Shutdown();
  std::printf("done\n");
  std::fflush(stdout);
  return 0;
}
