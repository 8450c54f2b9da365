#include "meeting/conference/record/tests/support/record_file_reader.h"

#include <sys/wait.h>

#include <cstdio>

namespace rec {
namespace test {

nlohmann::json ReadWithIndependentReader(const base::FilePath& path,
                                         std::string* error) {
  const std::string command = std::string(BRV_PYTHON3) + " '" +
                              BRV_RECORD_FILE_SCRIPT + "' '" + path.value() +
                              "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    *error = "cannot start the reader";
    return nullptr;
  }
  std::string out;
  char chunk[4096];
  size_t n = 0;
  while ((n = fread(chunk, 1, sizeof(chunk), pipe)) > 0)
    out.append(chunk, n);
  const int status = pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = out.empty() ? "reader failed" : out;
    return nullptr;
  }
  nlohmann::json summary = nlohmann::json::parse(out, nullptr, false);
  if (summary.is_discarded()) {
    *error = "reader printed no JSON: " + out;
    return nullptr;
  }
  return summary;
}

}  // namespace test
}  // namespace rec
