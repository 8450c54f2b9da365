// Feeds arbitrary argument vectors to the switch reader: the input's lines
// are the arguments. Whatever it read must write out as a switch line again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/logging.h"
#include "meeting/conference/ui/include/startup_parameters.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    logging::SetMinLogLevel(logging::LOG_FATAL);
    return true;
  }();
  (void)quiet;
  std::vector<std::string> argv = {"brivantel"};
  std::string item;
  for (size_t i = 0; i < size && argv.size() < 256; ++i) {
    if (data[i] == '\n') {
      argv.push_back(item);
      item.clear();
    } else {
      item += static_cast<char>(data[i]);
    }
  }
  argv.push_back(item);
  conf::StartupParameters parameters;
  parameters.ParseStartupSwitches(base::CommandLine(argv),
                                  conf::StartupParameters::kQuoteToken);
  parameters.BuildStartupSwitches();
  return 0;
}
