#include "meeting/conference/ui/brivantel_wrapper/conf_file_share_tasks.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string_view>
#include <utility>

#include "base/file_util.h"
#include "base/logging.h"
#include "base/values.h"
#include "core/jbase/json_document.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_file_names.h"
#include "meeting/conference/ui/brivantel_wrapper/private_file_writer.h"
#include "meeting/conference/ui/include/decimal_text.h"

namespace conf {

namespace {

// Far beyond any real task list, as for the settings files; a larger file
// counts as unreadable.
constexpr size_t kMaxTaskFileSize = 16 * 1024 * 1024;
// Bounds the retries while other writers keep taking the free names.
constexpr int kMaxMoveAttempts = 100;

constexpr char kDownloadKey[] = "download";
constexpr char kWorkingSuffix[] = ".download";
constexpr char kTaskKey[] = "task";

// The stored size: leading blanks and a plus sign are skipped, a minus sign
// gives 0, and reading stops at the first character that is not a digit.
uint64_t ReadSizeText(std::string_view text) {
  size_t start = 0;
  while (start < text.size() &&
         std::isspace(static_cast<unsigned char>(text[start])))
    ++start;
  text.remove_prefix(start);
  if (!text.empty() && text.front() == '-')
    return 0;
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  return ParseLeadingUnsigned(text);
}

std::string ConferenceKey(uint32_t conference_id) {
  // Written as a signed number, as every file of this kind has been.
  return std::to_string(static_cast<int32_t>(conference_id));
}

// The document as it stands on disk, or nothing when there is no file. A
// file whose text is not an object of objects down to the conference's
// "download" entry is reported through |unreadable|.
std::unique_ptr<base::Value> ReadTaskDocument(const base::FilePath& path,
                                              const std::string& key,
                                              bool* unreadable) {
  *unreadable = false;
  std::string text;
  if (!base::ReadFileToStringWithMaxSize(path, &text, kMaxTaskFileSize)) {
    // Something that is there but cannot be read (too large, a FIFO, a
    // device) is not to be written over either. A folder in its place is
    // left alone, and the write then fails.
    struct stat info = {};
    *unreadable =
        lstat(path.value().c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
    return nullptr;
  }
  base::JsonDocument document = base::JsonDocument::FromString(text);
  base::Value* root = document.root();
  bool usable = root && root->is_dict();
  if (usable) {
    const base::Value* conference = root->FindKey(key);
    if (conference && !conference->is_dict()) {
      usable = false;
    } else if (conference) {
      const base::Value* download = conference->FindKey(kDownloadKey);
      usable = !download || download->is_dict();
    }
  }
  if (!usable) {
    *unreadable = true;
    return nullptr;
  }
  return root->CreateDeepCopy();
}

bool WriteFileAtomically(const base::FilePath& path, const std::string& text) {
  return base::CreateDirectory(path.DirName()) &&
         WritePrivateFileAtomically(path, text);
}

const std::string* StringMember(const base::Value& element, const char* key) {
  const base::Value* value =
      element.FindKeyOfType(key, base::Value::Type::STRING);
  return value ? &value->GetString() : nullptr;
}

}  // namespace

base::FilePath DownloadWorkingPath(const base::FilePath& save_path) {
  return base::FilePath(save_path.value() + kWorkingSuffix);
}

base::FilePath DownloadSavePath(const base::FilePath& working_path) {
  const std::string& text = working_path.value();
  const size_t suffix = sizeof(kWorkingSuffix) - 1;
  if (text.size() <= suffix ||
      text.compare(text.size() - suffix, suffix, kWorkingSuffix) != 0) {
    return working_path;
  }
  return base::FilePath(text.substr(0, text.size() - suffix));
}

bool IsSameSharedFile(const QFileStore& a, const QFileStore& b) {
  return a->sharer() == b->sharer() && a->filename() == b->filename() &&
         a->file_size() == b->file_size() && a->md5_value() == b->md5_value();
}

ConfFileShareTasks::ConfFileShareTasks(base::FilePath user_config_dir,
                                       ConferenceIdSource conference_id)
    : user_config_dir_(std::move(user_config_dir)),
      conference_id_(std::move(conference_id)) {}

ConfFileShareTasks::~ConfFileShareTasks() = default;

base::FilePath ConfFileShareTasks::task_file_path() const {
  return user_config_dir_.AppendASCII(kFileShareTaskFileName);
}

std::vector<FileShareDownloadTask>::iterator ConfFileShareTasks::FindTask(
    const QFileStore& file) {
  return std::find_if(tasks_.begin(), tasks_.end(),
                      [&file](const FileShareDownloadTask& task) {
                        return IsSameSharedFile(task.file, file);
                      });
}

const FileShareDownloadTask* ConfFileShareTasks::FindDownloadTask(
    const QFileStore& file) const {
  auto it = std::find_if(tasks_.begin(), tasks_.end(),
                         [&file](const FileShareDownloadTask& task) {
                           return IsSameSharedFile(task.file, file);
                         });
  return it == tasks_.end() ? nullptr : &*it;
}

void ConfFileShareTasks::SetDownloadTask(const QFileStore& file,
                                         const base::FilePath& path) {
  auto it = FindTask(file);
  if (it != tasks_.end())
    it->path = path;
  else
    tasks_.push_back({file, path});
  SaveFileShareTasks();
}

void ConfFileShareTasks::RemoveDownloadTask(const QFileStore& file) {
  auto it = FindTask(file);
  if (it == tasks_.end())
    return;
  const base::FilePath path = it->path;
  tasks_.erase(it);
  // Only the download's own working file goes; a finished download or a
  // file of the user's at another name is never touched.
  if (!path.empty() && DownloadSavePath(path) != path)
    base::DeleteFile(path, false);
  SaveFileShareTasks();
}

bool ConfFileShareTasks::SaveFileShareTasks() {
  const std::optional<uint32_t> conference_id = conference_id_();
  if (!conference_id)
    return false;
  const base::FilePath path = task_file_path();
  const std::string key = ConferenceKey(*conference_id);
  bool unreadable = false;
  std::unique_ptr<base::Value> root = ReadTaskDocument(path, key, &unreadable);
  if (unreadable) {
    const base::FilePath aside(path.value() + kFileShareTaskUnreadableSuffix);
    if (base::ReplaceFile(path, aside, nullptr)) {
      LOG(WARNING) << "The file-share task file could not be read; it was "
                      "kept as "
                   << aside.value() << " and a new one is started.";
    } else {
      LOG(ERROR) << "The file-share task file could not be read nor moved "
                    "aside; it is left as it is.";
      return false;
    }
  }
  if (!root)
    root = std::make_unique<base::Value>(base::Value::Type::DICTIONARY);

  base::Value list(base::Value::Type::LIST);
  for (const FileShareDownloadTask& task : tasks_) {
    base::Value element(base::Value::Type::DICTIONARY);
    element.SetKey("sharer", base::Value(task.file->sharer()));
    element.SetKey("name", base::Value(task.file->filename()));
    element.SetKey("size", base::Value(std::to_string(task.file->file_size())));
    element.SetKey("md5", base::Value(task.file->md5_value()));
    element.SetKey("save_path",
                   base::Value(DownloadSavePath(task.path).value()));
    list.GetList().push_back(std::move(element));
  }
  // The objects on the way are made where missing; a "task" that is not a
  // list is replaced.
  root->SetPath({key, kDownloadKey, kTaskKey}, std::move(list));

  base::JsonDocument document(std::move(root));
  const std::string text = document.ToStyledString();
  if (text.empty() || !WriteFileAtomically(path, text)) {
    LOG(ERROR) << "The file-share task file could not be written: "
               << path.value();
    return false;
  }
  return true;
}

void ConfFileShareTasks::LoadFileShareTasks() {
  tasks_.clear();
  const std::optional<uint32_t> conference_id = conference_id_();
  if (!conference_id)
    return;
  bool unreadable = false;
  std::unique_ptr<base::Value> root = ReadTaskDocument(
      task_file_path(), ConferenceKey(*conference_id), &unreadable);
  if (!root)
    return;
  const base::Value* list = root->FindPathOfType(
      {ConferenceKey(*conference_id), kDownloadKey, kTaskKey},
      base::Value::Type::LIST);
  if (!list)
    return;
  for (const base::Value& element : list->GetList()) {
    if (!element.is_dict())
      continue;
    const std::string* sharer = StringMember(element, "sharer");
    const std::string* name = StringMember(element, "name");
    const std::string* size = StringMember(element, "size");
    const std::string* md5 = StringMember(element, "md5");
    const std::string* save_path = StringMember(element, "save_path");
    if (!sharer || !name || !size || !md5 || !save_path)
      continue;
    FileShareDownloadTask task;
    FileStore* record = task.file.Mutable();
    record->set_sharer(*sharer);
    record->set_filename(*name);
    record->set_file_size(ReadSizeText(*size));
    record->set_md5_value(*md5);
    task.path = DownloadWorkingPath(base::FilePath(*save_path));
    tasks_.push_back(std::move(task));
  }
}

void ConfFileShareTasks::SetFileShareReceivers(
    int32_t upload_id,
    const std::vector<std::string>& accounts) {
  receivers_[upload_id] = accounts;
}

std::vector<std::string> ConfFileShareTasks::GetFileShareReceivers(
    int32_t upload_id) const {
  auto it = receivers_.find(upload_id);
  return it == receivers_.end() ? std::vector<std::string>() : it->second;
}

void ConfFileShareTasks::RemoveFileShareReceivers(int32_t upload_id) {
  receivers_.erase(upload_id);
}

void ConfFileShareTasks::SetAppliedDownload(const QFileStore& file,
                                            const base::FilePath& save_path) {
  auto it = std::find_if(applied_.begin(), applied_.end(),
                         [&file](const FileShareDownloadTask& applied) {
                           return IsSameSharedFile(applied.file, file);
                         });
  if (it != applied_.end())
    it->path = save_path;
  else
    applied_.push_back({file, save_path});
}

bool ConfFileShareTasks::TakeAppliedDownload(const QFileStore& file,
                                             const base::FilePath& save_path) {
  auto it = std::find_if(applied_.begin(), applied_.end(),
                         [&file](const FileShareDownloadTask& applied) {
                           return IsSameSharedFile(applied.file, file);
                         });
  if (it == applied_.end() || save_path.empty() || it->path != save_path)
    return false;
  applied_.erase(it);
  return true;
}

void ConfFileShareTasks::NoteWithdrawnFile(const QFileStore& file) {
  if (IsWithdrawnFile(file))
    return;
  if (withdrawn_.size() >= kMaxWithdrawnFiles)
    withdrawn_.erase(withdrawn_.begin());
  withdrawn_.push_back(file);
}

bool ConfFileShareTasks::IsWithdrawnFile(const QFileStore& file) const {
  return std::any_of(
      withdrawn_.begin(), withdrawn_.end(),
      [&file](const QFileStore& gone) { return IsSameSharedFile(gone, file); });
}

void ConfFileShareTasks::ForgetWithdrawnFile(const QFileStore& file) {
  withdrawn_.erase(std::remove_if(withdrawn_.begin(), withdrawn_.end(),
                                  [&file](const QFileStore& gone) {
                                    return IsSameSharedFile(gone, file);
                                  }),
                   withdrawn_.end());
}

const FileShareDownloadStateEntry* ConfFileShareTasks::FindFileDownloadState(
    const QFileStore& file) const {
  auto it = std::find_if(download_states_.begin(), download_states_.end(),
                         [&file](const FileShareDownloadStateEntry& entry) {
                           return IsSameSharedFile(entry.file, file);
                         });
  return it == download_states_.end() ? nullptr : &*it;
}

void ConfFileShareTasks::SetFileDownloadState(
    const QFileStore& file,
    int32_t value,
    const std::vector<QFileDownloadState>& states) {
  auto it = std::find_if(download_states_.begin(), download_states_.end(),
                         [&file](const FileShareDownloadStateEntry& entry) {
                           return IsSameSharedFile(entry.file, file);
                         });
  FileShareDownloadStateEntry* entry;
  if (it != download_states_.end()) {
    entry = &*it;
    entry->states.clear();
  } else {
    download_states_.push_back({file, 0, {}});
    entry = &download_states_.back();
  }
  entry->value = value;
  entry->states.insert(entry->states.end(), states.begin(), states.end());
}

void ConfFileShareTasks::RemoveFileDownloadState(const QFileStore& file) {
  auto it = std::find_if(download_states_.begin(), download_states_.end(),
                         [&file](const FileShareDownloadStateEntry& entry) {
                           return IsSameSharedFile(entry.file, file);
                         });
  if (it != download_states_.end())
    download_states_.erase(it);
}

void ConfFileShareTasks::Clear() {
  tasks_.clear();
  receivers_.clear();
  applied_.clear();
  withdrawn_.clear();
  download_states_.clear();
}

base::FilePath MoveDownloadedFile(const base::FilePath& working_path) {
  if (!base::PathExists(working_path) || base::DirectoryExists(working_path))
    return base::FilePath();
  const base::FilePath target = working_path.RemoveFinalExtension();
  if (target == working_path)
    return base::FilePath();
  // Never onto an existing file or folder, even one that appears between
  // the look and the move: the move itself refuses to replace, and a name
  // taken meanwhile gives way to the next free one.
  for (int attempt = 0; attempt < kMaxMoveAttempts; ++attempt) {
    const base::FilePath name = FirstFreePath(target);
    if (name.empty())
      return base::FilePath();
    if (renameat2(AT_FDCWD, working_path.value().c_str(), AT_FDCWD,
                  name.value().c_str(), RENAME_NOREPLACE) == 0) {
      return name;
    }
    if (errno != EEXIST)
      return base::FilePath();
  }
  return base::FilePath();
}

}  // namespace conf
