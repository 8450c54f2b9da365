// WBEWBAnalyser: Opens a saved whiteboard file again as a document: checks its
// header, announces the stored kind and attributes, and hands on each page's
// item records as a window into the mapped file. One instance exists while the
// analysers are started; Get() finds it.
#ifndef MEETING_WHITEBOARD_ANALYSER_WB_EWB_ANALYSER_H_
#define MEETING_WHITEBOARD_ANALYSER_WB_EWB_ANALYSER_H_

#include <string>

#include "meeting/whiteboard/analyser/process_wide_instance.h"
#include "meeting/whiteboard/analyser/wb_analyser.h"

namespace wb {

class WBEWBAnalyser : public WBAnalyser,
                      public ProcessWideInstance<WBEWBAnalyser> {
 public:
  WBEWBAnalyser();
  ~WBEWBAnalyser() override;

  void StartAnalyse(int task_id,
                    const base::FilePath& file,
                    const std::string& text,
                    int a,
                    int b,
                    int c) override;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_EWB_ANALYSER_H_
