// The conference recorder: writes one record file from the objects the
// conference modules hand it. The interface calls may come from any thread;
// they check state, hand out session ids and post tasks to the process-wide
// record thread, which does all file work (only Open creates the file on the
// caller's thread). Every task holds a reference, so the file is finished
// (open sessions ended, tables and header written) when the last reference
// goes, after the last task.
#ifndef MEETING_CONFERENCE_RECORD_CONF_RECORD_IMPL_H_
#define MEETING_CONFERENCE_RECORD_CONF_RECORD_IMPL_H_

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/kit/base/lock.h"
#include "core/kit/base/single_thread_task_runner.h"
#include "meeting/conference/client/common/conf_recorder.h"
#include "meeting/conference/record/record_format.h"
#include "meeting/conference/record/record_session_mgr.h"
#include "meeting/conference/record/record_storage.h"

namespace base {
class TickClock;
}

namespace rec {

struct ConfRecorderOptions {
  // Gives the object times; null is the program's tick clock. Must outlive
  // the recorder.
  const base::TickClock* clock = nullptr;
  // Data objects above this body size are dropped, so every file stays
  // readable by the readers' bound.
  uint32_t max_object_size = kDefaultMaxObjectSize;
  // Where the file work runs; null is the record thread.
  scoped_refptr<base::SingleThreadTaskRunner> task_runner;
};

scoped_refptr<IRecorder> CreateConfRecorder(
    const ConfRecorderOptions& options = ConfRecorderOptions());

class ConfRecorder : public IRecorder, public RecordSessionMgr {
 public:
  // Session ids run 0 to 65534.
  static constexpr uint32_t kSessionIds = 65535;

  explicit ConfRecorder(const ConfRecorderOptions& options);

  // IRecorder:
  int Open(const base::FilePath& path) override;
  int Pause() override;
  int Continue() override;
  bool IsPaused() const override;
  // Hands out the next id that is not in use (handed out and not removed,
  // the recording's own session included); -1 and id -1 when all are.
  int AddSession(int32_t kind,
                 int32_t sub_kind,
                 const std::string& first_name,
                 const std::string& second_name,
                 int32_t* session_id) override;
  int RemoveSession(int32_t session_id) override;
  int RecordData(int32_t session_id, Buffers buffers, bool key) override;
  using IRecorder::RecordData;

 private:
  ~ConfRecorder() override;

  // Ids, on any thread.
  int32_t TakeSessionId();
  void ReleaseSessionId(int32_t id);

  // Tasks, on the record thread.
  void OpenTask(std::unique_ptr<RecordStorage> storage);
  void PauseTask();
  void ContinueTask();
  void AddSessionTask(uint8_t kind,
                      uint8_t subflag,
                      const std::string& first_name,
                      const std::string& second_name,
                      uint32_t id);
  void RemoveSessionTask(uint32_t id);
  void RecordDataTask(uint32_t id, const Buffers& buffers, bool key);

  bool Writing() const;
  int64_t Now() const;
  int BeginSession(uint8_t kind,
                   uint8_t subflag,
                   const std::string& first_name,
                   const std::string& second_name,
                   uint32_t id);
  int EndSession(uint32_t id);
  int WriteDataObject(uint32_t id,
                      uint32_t object_type,
                      const Buffers& buffers,
                      bool key);
  void Close();

  const base::TickClock* const clock_;
  const uint32_t max_object_size_;
  const scoped_refptr<base::SingleThreadTaskRunner> task_runner_;

  std::atomic<bool> opened_{false};
  std::atomic<bool> paused_{false};

  base::Lock id_lock_;
  std::vector<bool> ids_in_use_;
  uint32_t ids_used_ = 0;
  uint32_t next_id_ = 0;

  // Record thread only (and the destructor, when no task can run).
  std::unique_ptr<RecordStorage> storage_;
  int64_t time_base_ = 0;
  int64_t paused_at_ = 0;
  uint32_t recording_id_ = 0;
  std::vector<RecordIndexObj> index_obj_vector_;
  std::vector<RecordSessionLifeIndexObj> session_life_index_vector_;
  std::vector<NoKeySessionIndexObj> no_key_session_index_vector_;
};

}  // namespace rec

#endif  // MEETING_CONFERENCE_RECORD_CONF_RECORD_IMPL_H_
