#include "meeting/conference/ui/include/startup_parameters.h"

#include "base/command_line.h"
#include "meeting/conference/ui/include/switch_lookup.h"

namespace conf {

bool StartupParameters::LoadStartupParameters() {
  return LoadStartupParameters(*base::CommandLine::ForCurrentProcess());
}

bool StartupParameters::LoadStartupParameters(
    const base::CommandLine& command_line) {
  const SwitchLookup switches(command_line);
  std::string path;
  if (!switches.Text("path", &path))
    return ParseStartupSwitches(command_line, kQuoteToken);
  bool encrypted = false;
  switches.Flag("encrypt", &encrypted);
  return ReadParameterFile(base::FilePath(path), encrypted);
}

void StartupParameters::DiscardParameterFile() {
  DiscardParameterFile(*base::CommandLine::ForCurrentProcess());
}

void StartupParameters::DiscardParameterFile(
    const base::CommandLine& command_line) {
  const SwitchLookup switches(command_line);
  std::string path;
  if (switches.Text("path", &path))
    DiscardParameterFile(base::FilePath(path));
}

}  // namespace conf
