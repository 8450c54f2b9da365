// The one process-wide "Record Thread" on which every conference recorder
// does its file work, one task after another.
#ifndef MEETING_CONFERENCE_RECORD_RECORD_THREAD_H_
#define MEETING_CONFERENCE_RECORD_RECORD_THREAD_H_

#include "core/kit/base/single_thread_task_runner.h"

namespace rec {

// Starts the thread on first use; it runs until the process exits, when it
// runs what is posted and stops. Safe on any thread.
scoped_refptr<base::SingleThreadTaskRunner> GetRecordTaskRunner();

}  // namespace rec

#endif  // MEETING_CONFERENCE_RECORD_RECORD_THREAD_H_
