// What an analyse task reports, and the observer that receives it on the
// thread that started the analysers. Each record is valid only during the
// call; an observer that keeps page data takes its own references.
#ifndef MEETING_WHITEBOARD_ANALYSER_ANALYSE_OBSERVER_H_
#define MEETING_WHITEBOARD_ANALYSER_ANALYSE_OBSERVER_H_

#include "meeting/whiteboard/common/analysed_page.h"
#include "meeting/whiteboard/common/wb_doc_attributes.h"

namespace wb {

// Document kinds: 1 empty, 2 image, 3 PDF, 4 presentation, 5 DICOM.
struct AnalyseTaskBegin {
  // 0 success; a negative code ends the task with nothing more sent.
  int result = 0;
  int docKind = 0;
  // The value reported with the kind (1 empty, 2 image, presentation and
  // DICOM, -1 PDF; whatever a whiteboard file stored).
  int docKindExtra = 0;
  int taskId = -1;
  WBDocAttributes attributes;
};

struct AnalysePageNums {
  int taskId = -1;
  int pageCount = 0;
};

struct AnalyseTaskEnd {
  // 0 success, else the negative code of a failure after the begin.
  int result = 0;
  int taskId = -1;
};

// Called on the thread that started the analysers, and only while the task
// is still its analyser's current one.
class AnalyseObserver {
 public:
  virtual void OnTaskBegin(const AnalyseTaskBegin& begin) = 0;
  virtual void OnPageNums(const AnalysePageNums& nums) = 0;
  virtual void OnTaskProgress(const AnalysedPage& page) = 0;
  virtual void OnTaskEnd(const AnalyseTaskEnd& end) = 0;

 protected:
  virtual ~AnalyseObserver() = default;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_ANALYSE_OBSERVER_H_
