// WBScratchFolder: the engine's scratch folder for the document analysers.
// The designed name ("vorsk2015_wb" and the process id) is kept, but inside
// a private folder of this process's own (mode 0700, made fresh below
// $XDG_RUNTIME_DIR when that is set, else with mkdtemp in the system
// temporary folder), so that nobody else can plant or read anything there.
// Deleting never follows a symbolic link.
#ifndef MEETING_WHITEBOARD_CLIENT_WB_SCRATCH_FOLDER_H_
#define MEETING_WHITEBOARD_CLIENT_WB_SCRATCH_FOLDER_H_

#include <string>

namespace wb {

class WBScratchFolder {
 public:
  WBScratchFolder();
  WBScratchFolder(const WBScratchFolder&) = delete;
  WBScratchFolder& operator=(const WBScratchFolder&) = delete;
  // Deletes what it made.
  ~WBScratchFolder();

  // "vorsk2015_wb" followed by the decimal process id.
  static std::string DesignedName();

  // Makes the private folder and the scratch folder inside it; false (and
  // nothing kept) when either cannot be made.
  bool Create();
  // Deletes the scratch folder and its private parent recursively; links
  // inside are removed, never followed.
  void Delete();
  // Empty until Create succeeds.
  const std::string& path() const { return path_; }

 private:
  std::string parent_;
  std::string path_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_CLIENT_WB_SCRATCH_FOLDER_H_
