// WBAnalyser: the base of every analyser object. It holds the analyser's one
// current task, starts and cancels it on the UI thread, and carries the four
// notifications by which the task, running on "wb_doc_analyze", reports to
// its observer.
//
// Notifications are copied into records and posted to the thread that
// started the analysers; there a record reaches the observer only while its
// task is still the current one. Cancelling a task is therefore changing the
// current id: whatever the old task still sends, or has sent and is still
// queued, is dropped.
//
// Threads: construction, destruction, Analyse, CancelTask, Initialize and
// Reset on the UI thread; StartAnalyse and the Notify* calls on the analyser
// thread. The current id and the observer are guarded by the lock.
#ifndef MEETING_WHITEBOARD_ANALYSER_WB_ANALYSER_H_
#define MEETING_WHITEBOARD_ANALYSER_WB_ANALYSER_H_

#include <memory>
#include <string>

#include "base/file_path.h"
#include "base/lock.h"
#include "base/sequence_checker.h"
#include "base/time.h"
#include "base/weak_ptr.h"
#include "meeting/whiteboard/analyser/analyse_observer.h"

namespace wb {

class WBAnalyser {
 public:
  WBAnalyser();
  WBAnalyser(const WBAnalyser&) = delete;
  WBAnalyser& operator=(const WBAnalyser&) = delete;

  // Once, when the analysers are started; the answer is not used.
  virtual bool Initialize();
  // When the analysers are stopped: the current task id becomes -1, so every
  // later notification of the task is dropped. Answers 0.
  virtual int Reset();
  virtual ~WBAnalyser();
  // One whole task, on the analyser thread; it reports only through the
  // notifications below.
  virtual void StartAnalyse(int task_id,
                            const base::FilePath& file,
                            const std::string& text,
                            int a,
                            int b,
                            int c) = 0;

  // The new task id, or -1 when a task is still current (it stays current
  // after its end until CancelTask).
  int Analyse(AnalyseObserver* observer,
              const base::FilePath& file,
              const std::string& text,
              int a,
              int b,
              int c);
  // 0 when |task_id| was current (the analyser becomes idle and forgets the
  // observer), else -1.
  int CancelTask(int task_id);

  // The current task id, read under the lock.
  int current_task_id() const;

  // Analyser thread. Each answers false, posting nothing, when |task_id| is
  // no longer current: the task was cancelled.
  bool NotifyTaskBegin(int task_id,
                       int result,
                       int doc_kind,
                       int doc_kind_extra,
                       const WBDocAttributes* attributes);
  bool NotifyPageNums(int task_id, int page_count);
  bool NotifyTaskProgress(std::unique_ptr<AnalysedPage> page);
  bool NotifyTaskEnd(int task_id, int result);

 protected:
  // The pause the whiteboard-file analyser makes between pages.
  static void PauseBetweenPages();
  // Whether `task_id` is the current task; any thread.
  bool IsCurrent(int task_id) const;

 public:
  // Fuzzing reads thousands of files: it shortens the pause for the whole
  // process. Call before any analyser runs.
  static void SetPagePauseForTesting(base::TimeDelta pause);

 private:
  // UI thread: the observer while |task_id| is current, else null.
  AnalyseObserver* ObserverFor(int task_id) const;

  void DeliverTaskBegin(std::unique_ptr<AnalyseTaskBegin> begin);
  void DeliverPageNums(std::unique_ptr<AnalysePageNums> nums);
  void DeliverTaskProgress(std::unique_ptr<AnalysedPage> page);
  void DeliverTaskEnd(std::unique_ptr<AnalyseTaskEnd> end);

  int current_task_id_ = -1;
  AnalyseObserver* observer_ = nullptr;
  mutable base::Lock lock_;
  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtr<WBAnalyser> weak_this_;
  base::WeakPtrFactory<WBAnalyser> weak_factory_{this};
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_ANALYSER_H_
