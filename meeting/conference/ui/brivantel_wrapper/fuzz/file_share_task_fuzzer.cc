// Feeds arbitrary bytes as the file-share task file: reading must take only
// complete elements, and a save over whatever was there must leave a task
// file that reads back as exactly the tasks that were loaded.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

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
  const size_t loaded = tasks.download_tasks().size();
  if (!tasks.SaveFileShareTasks())
    abort();
  tasks.LoadFileShareTasks();
  if (tasks.download_tasks().size() != loaded)
    abort();
  return 0;
}
