// What the office benchmarks share: an observer that waits for an analyse
// task's end, and LibreOffice's own PDF export run as a plain child.
#ifndef BENCH_SUPPORT_OFFICE_RUNS_H_
#define BENCH_SUPPORT_OFFICE_RUNS_H_

#include "base/file_path.h"
#include "base/run_loop.h"
#include "meeting/whiteboard/analyser/analyse_observer.h"

namespace bench {

// Counts an analyse task's pages and their steps; Wait runs this thread's
// loop until the task ends or its begin fails.
class AnalyseEndObserver : public wb::AnalyseObserver {
 public:
  void OnTaskBegin(const wb::AnalyseTaskBegin& begin) override;
  void OnPageNums(const wb::AnalysePageNums&) override {}
  void OnTaskProgress(const wb::AnalysedPage& page) override;
  void OnTaskEnd(const wb::AnalyseTaskEnd&) override;
  void Wait();

  int pages = 0;
  int steps = 0;

 private:
  void Quit();
  base::RunLoop* loop_ = nullptr;
};

// `soffice --convert-to pdf` of |source| into |out| with the analysers'
// profile in |work_folder|, as the conversion job runs it but without its
// sandbox; the written file, or empty on failure.
base::FilePath ConvertToPdfDirectly(const base::FilePath& work_folder,
                                    const base::FilePath& source,
                                    const base::FilePath& out);

}  // namespace bench

#endif  // BENCH_SUPPORT_OFFICE_RUNS_H_
