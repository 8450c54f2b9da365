// WBCOMAnalyser: imports spreadsheets, text documents and presentations
// through the office programs, as image documents of one picture per sheet,
// page or slide. Its initialisation finds the usable office programs for the
// whole process (the selection and the PDF export read that record). A task
// goes to the converter of the file's family, with the Microsoft or the WPS
// program; a file of no office family is ignored. One instance exists while
// the analysers are started; Get() finds it. Tasks run on "wb_doc_analyze".
#ifndef MEETING_WHITEBOARD_ANALYSER_WB_COM_ANALYSER_H_
#define MEETING_WHITEBOARD_ANALYSER_WB_COM_ANALYSER_H_

#include <string>

#include "meeting/whiteboard/analyser/com/office_availability.h"
#include "meeting/whiteboard/analyser/process_wide_instance.h"
#include "meeting/whiteboard/analyser/wb_analyser.h"

namespace wb {

class WBCOMAnalyser : public WBAnalyser,
                      public ProcessWideInstance<WBCOMAnalyser> {
 public:
  WBCOMAnalyser();
  ~WBCOMAnalyser() override;

  // Runs the detection of the office programs; answers true.
  bool Initialize() override;
  void StartAnalyse(int task_id,
                    const base::FilePath& file,
                    const std::string& text,
                    int a,
                    int b,
                    int c) override;

  // The converter a file goes to and whether it uses WPS.
  enum class Converter { kNone, kExcel, kWord, kPpt };
  struct Dispatch {
    Converter converter = Converter::kNone;
    bool use_wps = false;
  };
  static Dispatch DispatchFor(const base::FilePath& file,
                              const OfficeAvailability& office);
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_COM_ANALYSER_H_
