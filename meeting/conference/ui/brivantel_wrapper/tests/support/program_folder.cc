/*
 * Builds a throwaway program tree under a test's folder, redirects the XDG folders into it and
 * points the data center at it.
 */
#include "meeting/conference/ui/brivantel_wrapper/tests/support/program_folder.h"

#include <stdlib.h>

#include "base/file_util.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_data_center.h"

namespace conf {

bool MakeTestProgramFolder(const base::FilePath& dir) {
  const base::FilePath root = dir.AppendASCII("program");
  if (!base::CreateDirectory(root.AppendASCII("conf")))
    return false;
  setenv("XDG_CONFIG_HOME", dir.AppendASCII("xdg").value().c_str(), 1);
  setenv("XDG_DATA_HOME", dir.AppendASCII("data").value().c_str(), 1);
  if (!base::WriteFile(
          root.AppendASCII("conf").AppendASCII("conference_config.json"),
          R"({"version":"7.1","user_path":{"config_type":0,"data_type":0}})")) {
    return false;
  }
  // Done last, so a false return leaves the data center's root untouched, though the XDG variables
  // may already have changed.
  ConfDataCenter::SetProgramRootForTesting(root);
  return true;
}

}  // namespace conf
