// Feeds arbitrary bytes as the file-share task file: reading must take only
// complete elements, and a save over whatever was there must leave a task
// file that reads back as exactly the tasks that were loaded: the same
// records with the same remembered paths, in the same order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "meeting/conference/ui/brivantel_wrapper/conf_file_share_tasks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static base::ScopedTempDir* dir = [] {
    auto* d = new base::ScopedTempDir;
    if (!d->CreateUniqueTempDir())
      abort();
    return d;
  }();
  conf::ConfFileShareTasks tasks(dir->GetPath(),
                                 [] { return std::optional<uint32_t>(7); });
  if (!base::WriteFile(tasks.task_file_path(),
                       std::string(reinterpret_cast<const char*>(data), size)))
    abort();
  tasks.LoadFileShareTasks();
  const std::vector<conf::FileShareDownloadTask> loaded =
      tasks.download_tasks();
  if (!tasks.SaveFileShareTasks())
    abort();
  tasks.LoadFileShareTasks();
  const std::vector<conf::FileShareDownloadTask>& again =
      tasks.download_tasks();
  if (again.size() != loaded.size())
    abort();
  for (size_t i = 0; i < loaded.size(); ++i) {
    if (!conf::IsSameSharedFile(again[i].file, loaded[i].file) ||
        again[i].path != loaded[i].path) {
      abort();
    }
  }
  return 0;
}
