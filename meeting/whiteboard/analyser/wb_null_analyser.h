// WBNullAnalyser: Makes a new document of blank pages (kind 1) of a given size
// and count, reading no file. One instance exists while the analysers are
// started; Get() finds it.
#ifndef MEETING_WHITEBOARD_ANALYSER_WB_NULL_ANALYSER_H_
#define MEETING_WHITEBOARD_ANALYSER_WB_NULL_ANALYSER_H_

#include <string>

#include "meeting/whiteboard/analyser/process_wide_instance.h"
#include "meeting/whiteboard/analyser/wb_analyser.h"

namespace wb {

class WBNullAnalyser : public WBAnalyser,
                       public ProcessWideInstance<WBNullAnalyser> {
 public:
  WBNullAnalyser();
  ~WBNullAnalyser() override;

  void StartAnalyse(int task_id,
                    const base::FilePath& file,
                    const std::string& text,
                    int a,
                    int b,
                    int c) override;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_NULL_ANALYSER_H_
