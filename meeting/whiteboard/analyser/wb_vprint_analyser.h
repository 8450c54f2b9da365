// WBVPrintAnalyser: Kept for documents printed to the virtual printer; no task
// is ever started on it and its task sends nothing. One instance exists while
// the analysers are started; Get() finds it.
#ifndef MEETING_WHITEBOARD_ANALYSER_WB_VPRINT_ANALYSER_H_
#define MEETING_WHITEBOARD_ANALYSER_WB_VPRINT_ANALYSER_H_

#include <string>

#include "meeting/whiteboard/analyser/process_wide_instance.h"
#include "meeting/whiteboard/analyser/wb_analyser.h"

namespace wb {

class WBVPrintAnalyser : public WBAnalyser,
                         public ProcessWideInstance<WBVPrintAnalyser> {
 public:
  WBVPrintAnalyser();
  ~WBVPrintAnalyser() override;

  void StartAnalyse(int task_id,
                    const base::FilePath& file,
                    const std::string& text,
                    int a,
                    int b,
                    int c) override;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_VPRINT_ANALYSER_H_
