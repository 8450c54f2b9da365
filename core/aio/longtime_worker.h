// The engine's one shared background thread, "LongTimeWorker". It calls the
// registered periodic workers every 10 seconds (the buffer pools use the call
// to let go of idle blocks), owns the traffic dumps (the raw bytes a session
// sends or receives, copied into timestamped files that are batched, flushed
// and rotated), and runs work that other parts of the engine post to its task
// runner.
//
// The dump entry points run on any thread: they copy what they need and post
// it to the worker thread, where all file work happens without a lock.
#ifndef CORE_AIO_LONGTIME_WORKER_H_
#define CORE_AIO_LONGTIME_WORKER_H_

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/clock.h"
#include "base/file.h"
#include "base/observer_list.h"
#include "base/ref_counted.h"
#include "base/ref_counted_memory.h"
#include "base/thread.h"
#include "base/tick_clock.h"
#include "base/time.h"
#include "base/timer.h"

namespace aio {
class IoEContext;
}

// The periods the worker runs on; tests shorten them.
struct LongTimeWorkerTimings {
  base::TimeDelta work_interval = base::TimeDelta::FromSeconds(10);
  base::TimeDelta flush_interval = base::TimeDelta::FromMilliseconds(15000);
  // A dump not written for this long is written by the flush timer.
  base::TimeDelta flush_age = base::TimeDelta::FromMilliseconds(60000);
};

class LongTimeWorker : public base::Thread {
 public:
  // Called on the worker thread at every work tick.
  class Worker {
   public:
    // `interval` is the work period (10 seconds); `tick` counts the ticks
    // before this one (0 on the first call).
    virtual void OnWork(const base::TimeDelta& interval, int tick) = 0;

   protected:
    ~Worker() = default;
  };

  using Timings = LongTimeWorkerTimings;

  // Batching and rotation limits of the dumps.
  static constexpr uint32_t kStreamFlushBytes = 4096;
  static constexpr uint32_t kTotalFlushBytes = 524288;
  static constexpr uint32_t kRotateBytes = 1048576;

  // `tick_clock` times the flush ages, `clock` names the dump files; null
  // for the system clocks. Both must outlive the worker.
  LongTimeWorker();
  LongTimeWorker(const Timings& timings,
                 const base::TickClock* tick_clock,
                 const base::Clock* clock);
  LongTimeWorker(const LongTimeWorker&) = delete;
  LongTimeWorker& operator=(const LongTimeWorker&) = delete;
  // Stops the thread; open dumps write their queues and close their files.
  ~LongTimeWorker() override;

  // Only while the thread is not running. A worker is listed once.
  void AddWorker(Worker* worker);
  void RemoveWorker(Worker* worker);

  // Any thread. `path` is the file-name prefix: the file is the prefix
  // followed by the local time, "YYYY-MM-DD-hh-mm-ss.dat".
  void RegSendDump(int32_t session_id, const std::string& path);
  void RegRecvDump(int32_t session_id, const std::string& path);
  void UnregSendDump(int32_t session_id);
  void UnregRecvDump(int32_t session_id);
  // Any thread; the bytes are copied before the call returns. A sent packet
  // is its own bytes followed by its chained chunks; a received one the
  // bytes of its buffer.
  void RecordSend(int32_t session_id, scoped_refptr<aio::IoEContext> context);
  void RecordRecv(int32_t session_id, scoped_refptr<aio::IoEContext> context);

  // The name a dump file opened at `when` gets behind `prefix`.
  static std::string DumpFileName(const std::string& prefix, base::Time when);

 protected:
  void Init() override;
  void CleanUp() override;

 private:
  struct DumpStream;
  using DumpMap = std::unordered_map<int32_t, std::unique_ptr<DumpStream>>;

  void OnWorkTimer();
  void OnRegDump(int32_t session_id,
                 scoped_refptr<base::RefCountedString> path,
                 bool is_send);
  void OnUnregDump(int32_t session_id, bool is_send);
  void OnRecord(int32_t session_id,
                scoped_refptr<base::RefCountedMemory> data,
                bool is_send);
  uint32_t FlushDump(DumpStream* stream);
  void OnFlushTimer();
  std::unique_ptr<base::File> OpenDumpFile(const std::string& prefix);
  void PostToWorker(const char* from, base::OnceClosure task);

  const Timings timings_;
  const base::TickClock* const tick_clock_;
  const base::Clock* const clock_;

  std::unique_ptr<base::RepeatingTimer> flush_timer_;
  std::unique_ptr<base::RepeatingTimer> work_timer_;
  DumpMap send_dumps_;
  DumpMap recv_dumps_;
  uint32_t queued_bytes_ = 0;
  int tick_count_ = 0;
  base::ObserverList<Worker> workers_;
};

#endif  // CORE_AIO_LONGTIME_WORKER_H_
