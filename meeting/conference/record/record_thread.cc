#include "meeting/conference/record/record_thread.h"

#include "core/kit/base/thread.h"

namespace rec {
namespace {

class RecordThread : public base::Thread {
 public:
  RecordThread() : base::Thread("Record Thread") { Start(); }
  ~RecordThread() override { Stop(); }
};

}  // namespace

scoped_refptr<base::SingleThreadTaskRunner> GetRecordTaskRunner() {
  // A function-local static: made once, safely across threads, and stopped
  // at exit after running what recorders still posted, so their files end
  // with their tables.
  static RecordThread thread;
  return thread.task_runner();
}

}  // namespace rec
