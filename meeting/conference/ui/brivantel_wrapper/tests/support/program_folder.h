// A program folder of a test's own for the data center: "<dir>/program"
// with its conf/conference_config.json, the user's configuration and data
// folders under `dir` (XDG_CONFIG_HOME, XDG_DATA_HOME), and the data
// center pointed at it. The test clears the root again with
// ConfDataCenter::SetProgramRootForTesting(std::nullopt).
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_PROGRAM_FOLDER_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_PROGRAM_FOLDER_H_

#include "base/file_path.h"

namespace conf {

// False when a folder or the file cannot be made.
bool MakeTestProgramFolder(const base::FilePath& dir);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_TESTS_SUPPORT_PROGRAM_FOLDER_H_
