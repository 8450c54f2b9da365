// The file-share windows' three small stores: the downloads the user has
// started, each with the local path its bytes go to; the receivers chosen
// for each upload; and the download states the server reported for each
// shared file. Only the downloads outlive the process: they are kept in
// "fileshare_task.json" in the user's configuration folder, one branch per
// conference, so the list comes back when the user returns to the same
// conference.
//
// The task file is one document for every conference. A branch is rewritten
// whole; the other conferences' branches, and keys this program does not
// know, are kept. A file that cannot be read as such a document (not JSON,
// over 16 MiB, or not a regular file) is never overwritten: it is moved
// aside to "fileshare_task.json.unreadable" and a new document is started;
// a folder in its place stays, and writing fails.
// Every write goes to a temporary file in the same folder that is then renamed
// over the old one, so a crash never leaves half a file.
//
// Lives on the UI thread with the data center that holds it.
#ifndef MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_FILE_SHARE_TASKS_H_
#define MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_FILE_SHARE_TASKS_H_

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/file_path.h"
#include "meeting/conference/common/conf_records.h"

namespace conf {

// Two shared-file records name one file when their sharer, file name, size
// and MD5 agree; no other field counts.
bool IsSameSharedFile(const QFileStore& a, const QFileStore& b);

struct FileShareDownloadTask {
  QFileStore file;
  // Where the download is written: the chosen target with ".download"
  // added. The task file keeps the target; reading it adds the suffix again.
  base::FilePath path;
};

// The working file of a download saved as `save_path` ("a.txt" gives
// "a.txt.download"), and back: only that one suffix is taken off, so a
// path without it is already a save path.
base::FilePath DownloadWorkingPath(const base::FilePath& save_path);
base::FilePath DownloadSavePath(const base::FilePath& working_path);

struct FileShareDownloadStateEntry {
  QFileStore file;
  int32_t value = 0;  // given with the server's upload information
  std::vector<QFileDownloadState> states;
};

inline constexpr char kFileShareTaskFileName[] = "fileshare_task.json";
inline constexpr char kFileShareTaskUnreadableSuffix[] = ".unreadable";

class ConfFileShareTasks {
 public:
  // The conference whose branch the task file reads and writes: the
  // conference attribute record's `conf_id`, none outside a conference.
  using ConferenceIdSource = std::function<std::optional<uint32_t>()>;

  ConfFileShareTasks(base::FilePath user_config_dir,
                     ConferenceIdSource conference_id);
  ~ConfFileShareTasks();
  ConfFileShareTasks(const ConfFileShareTasks&) = delete;
  ConfFileShareTasks& operator=(const ConfFileShareTasks&) = delete;

  // Downloads. The first task whose file matches, or null.
  const FileShareDownloadTask* FindDownloadTask(const QFileStore& file) const;
  // Replaces the path of the matching task, or appends a new one; then
  // writes the task file.
  void SetDownloadTask(const QFileStore& file, const base::FilePath& path);
  // Removes the matching task, deletes its working file (a missing file is
  // no error; a path without the ".download" suffix is never deleted) and
  // writes the task file. Without a matching task nothing happens, and the
  // file is not written.
  void RemoveDownloadTask(const QFileStore& file);
  const std::vector<FileShareDownloadTask>& download_tasks() const {
    return tasks_;
  }
  // Writes the current conference's branch; false outside a conference or
  // when the file cannot be written.
  bool SaveFileShareTasks();
  // Replaces the list by the current conference's stored tasks.
  void LoadFileShareTasks();

  // Upload receivers, by the file-share module's upload identifier.
  void SetFileShareReceivers(int32_t upload_id,
                             const std::vector<std::string>& accounts);
  std::vector<std::string> GetFileShareReceivers(int32_t upload_id) const;
  void RemoveFileShareReceivers(int32_t upload_id);

  // The download applications sent to the room, with the save path each
  // named. Applying again for a file replaces its path. An answer counts
  // only when it names a file applied for and the same path: taking it
  // removes the application; any other answer is refused (false).
  void SetAppliedDownload(const QFileStore& file,
                          const base::FilePath& save_path);
  bool TakeAppliedDownload(const QFileStore& file,
                           const base::FilePath& save_path);

  // The shared files this client asked the room to remove. An answer the
  // room sent before it removed one (its information, asked for earlier)
  // is stale; the note goes when the room lists the file again. At most
  // kMaxWithdrawnFiles are kept, the oldest going first.
  static constexpr size_t kMaxWithdrawnFiles = 1024;
  void NoteWithdrawnFile(const QFileStore& file);
  bool IsWithdrawnFile(const QFileStore& file) const;
  void ForgetWithdrawnFile(const QFileStore& file);

  // The server's download states, by shared file.
  const FileShareDownloadStateEntry* FindFileDownloadState(
      const QFileStore& file) const;
  void SetFileDownloadState(const QFileStore& file,
                            int32_t value,
                            const std::vector<QFileDownloadState>& states);
  void RemoveFileDownloadState(const QFileStore& file);

  // The per-conference reset: all the stores are emptied.
  void Clear();

  base::FilePath task_file_path() const;

 private:
  std::vector<FileShareDownloadTask>::iterator FindTask(const QFileStore& file);

  const base::FilePath user_config_dir_;
  const ConferenceIdSource conference_id_;
  std::vector<FileShareDownloadTask> tasks_;
  std::map<int32_t, std::vector<std::string>> receivers_;
  std::vector<FileShareDownloadTask> applied_;
  std::vector<QFileStore> withdrawn_;
  std::vector<FileShareDownloadStateEntry> download_states_;
};

// Moves a finished download from its working path to the path without the
// last extension. Nothing in the way is ever deleted or replaced: a taken
// name gives way to the lowest free " (n)" name (n up to 100) before the
// extension.
// Returns the final path, or an empty path when the working file stays.
base::FilePath MoveDownloadedFile(const base::FilePath& working_path);

}  // namespace conf

#endif  // MEETING_CONFERENCE_UI_BRIVANTEL_WRAPPER_CONF_FILE_SHARE_TASKS_H_
