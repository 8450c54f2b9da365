// An AnalyseObserver that records every notification in order, checks that
// it arrives on the thread that made the observer, and ends a run loop when
// its task is over (an end, or a failed begin).
#ifndef MEETING_WHITEBOARD_ANALYSER_TESTS_SUPPORT_RECORDING_OBSERVER_H_
#define MEETING_WHITEBOARD_ANALYSER_TESTS_SUPPORT_RECORDING_OBSERVER_H_

#include <functional>
#include <string>
#include <vector>

#include "base/platform_thread.h"
#include "base/run_loop.h"
#include "meeting/whiteboard/analyser/analyse_observer.h"

namespace wb::test {

class RecordingObserver : public AnalyseObserver {
 public:
  RecordingObserver();
  ~RecordingObserver() override;

  // Runs the calling thread's loop until the task is over.
  void WaitForTaskOver();

  // Called after each page is recorded (on the UI thread).
  std::function<void(const AnalysedPage&)> on_page;

  std::vector<AnalyseTaskBegin> begins;
  std::vector<AnalysePageNums> counts;
  std::vector<AnalysedPage> pages;
  std::vector<AnalyseTaskEnd> ends;
  // "begin", "count", "page", "end" in arrival order.
  std::vector<std::string> order;
  bool wrong_thread = false;

  void OnTaskBegin(const AnalyseTaskBegin& begin) override;
  void OnPageNums(const AnalysePageNums& nums) override;
  void OnTaskProgress(const AnalysedPage& page) override;
  void OnTaskEnd(const AnalyseTaskEnd& end) override;

 private:
  void Note(const char* what);
  void TaskOver();

  const base::PlatformThreadId thread_;
  bool over_ = false;
  base::RunLoop* run_loop_ = nullptr;
};

}  // namespace wb::test

#endif  // MEETING_WHITEBOARD_ANALYSER_TESTS_SUPPORT_RECORDING_OBSERVER_H_
