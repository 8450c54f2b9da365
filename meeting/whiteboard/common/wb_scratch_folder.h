// WBScratchFolder: a private scratch folder, made by the client engine for
// the document analysers and by the renderer start-up for the renderers.
// The designed name ("vorsk2015_wb" and the process id) is kept, but inside
// a private folder of this process's own (mode 0700, "brivantel-wb-" and a
// random part, made with mkdtemp below $XDG_RUNTIME_DIR when that is set,
// else in the system temporary folder), so that nobody else can plant or
// read anything there. Deleting never follows a symbolic link.
//
// The private folder holds a lock file that its maker keeps locked (flock)
// while the folder lives; the system lets the lock go when the process
// ends, however it ends. Creating a folder first removes the folders of the
// name pattern whose lock is free, so the folders of crashed or killed
// processes do not pile up, and never touches a folder whose maker still
// runs.
#ifndef MEETING_WHITEBOARD_COMMON_WB_SCRATCH_FOLDER_H_
#define MEETING_WHITEBOARD_COMMON_WB_SCRATCH_FOLDER_H_

#include <string>

namespace wb {

class WBScratchFolder {
 public:
  // The name of the lock file in the private folder.
  static constexpr char kLockName[] = "owner.lock";
  // The start of every private folder's name.
  static constexpr char kPrefix[] = "brivantel-wb-";

  // `root` is the parent of the private folders; empty: the runtime or
  // temporary folder as above.
  explicit WBScratchFolder(std::string root = std::string());
  WBScratchFolder(const WBScratchFolder&) = delete;
  WBScratchFolder& operator=(const WBScratchFolder&) = delete;
  // Deletes what it made.
  ~WBScratchFolder();

  // "vorsk2015_wb" followed by the decimal process id.
  static std::string DesignedName();

  // Removes the abandoned private folders under `root`, then makes a
  // private folder with its lock and the scratch folder inside it; false
  // (and nothing kept) when any of them cannot be made.
  bool Create();
  // Deletes the scratch folder and its private parent recursively (links
  // inside are removed, never followed), then lets the lock go.
  void Delete();
  // Empty until Create succeeds.
  const std::string& path() const { return path_; }
  // The private folder; empty until Create succeeds.
  const std::string& parent() const { return parent_; }

  // Removes every folder of the name pattern under `root` that is this
  // user's and whose lock no process holds; one without a lock file only
  // when it was last changed a day or more ago (made before folders had
  // locks). Answers how many were removed.
  static int RemoveAbandoned(const std::string& root);

 private:
  const std::string root_;
  std::string parent_;
  std::string path_;
  // The locked lock file, or -1.
  int lockFd_ = -1;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_WB_SCRATCH_FOLDER_H_
