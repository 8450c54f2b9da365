#include "meeting/whiteboard/analyser/tests/support/recording_observer.h"

namespace wb::test {

RecordingObserver::RecordingObserver()
    : thread_(base::PlatformThread::CurrentId()) {}

RecordingObserver::~RecordingObserver() = default;

void RecordingObserver::WaitForTaskOver() {
  if (over_) {
    return;
  }
  base::RunLoop run_loop;
  run_loop_ = &run_loop;
  run_loop.Run();
  run_loop_ = nullptr;
}

void RecordingObserver::Note(const char* what) {
  if (base::PlatformThread::CurrentId() != thread_) {
    wrong_thread = true;
  }
  order.push_back(what);
}

void RecordingObserver::TaskOver() {
  over_ = true;
  if (run_loop_) {
    run_loop_->Quit();
  }
}

void RecordingObserver::OnTaskBegin(const AnalyseTaskBegin& begin) {
  Note("begin");
  begins.push_back(begin);
  if (begin.result != 0) {
    TaskOver();
  }
}

void RecordingObserver::OnPageNums(const AnalysePageNums& nums) {
  Note("count");
  counts.push_back(nums);
}

void RecordingObserver::OnTaskProgress(const AnalysedPage& page) {
  Note("page");
  pages.push_back(page);
  if (on_page) {
    on_page(page);
  }
}

void RecordingObserver::OnTaskEnd(const AnalyseTaskEnd& end) {
  Note("end");
  ends.push_back(end);
  TaskOver();
}

}  // namespace wb::test
