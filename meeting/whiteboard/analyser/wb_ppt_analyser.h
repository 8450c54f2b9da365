// WBPptAnalyser: imports a presentation as a presentation document (kind 4)
// that the presentation renderer plays: Impress exports it to PDF, and each
// page becomes one slide record (MsPptSlide) with the slide as a still
// picture, no animated shapes and no transition, so every page has one
// step. Slide count and size come from the export. One instance exists
// while the analysers are started; Get() finds it. Tasks run on
// "wb_doc_analyze".
#ifndef MEETING_WHITEBOARD_ANALYSER_WB_PPT_ANALYSER_H_
#define MEETING_WHITEBOARD_ANALYSER_WB_PPT_ANALYSER_H_

#include <functional>
#include <string>

#include "meeting/whiteboard/analyser/com/office_availability.h"
#include "meeting/whiteboard/analyser/process_wide_instance.h"
#include "meeting/whiteboard/analyser/wb_analyser.h"

namespace wb {

class ExportedPdf;

class WBPptAnalyser : public WBAnalyser,
                      public ProcessWideInstance<WBPptAnalyser> {
 public:
  // The reference picture size every slide reader is given.
  static constexpr float kReferenceWidth = 960.0f;
  static constexpr float kReferenceHeight = 720.0f;

  WBPptAnalyser();
  ~WBPptAnalyser() override;

  void StartAnalyse(int task_id,
                    const base::FilePath& file,
                    const std::string& text,
                    int a,
                    int b,
                    int c) override;

  // The program a file opens in: 0 PowerPoint, 1 WPS Presentation, -1 none.
  static int ApplicationKind(const base::FilePath& file,
                             const OfficeAvailability& office);

  // Receives each line the analyser logs under "ppt_bug" (null: none).
  using LogSink = std::function<void(const std::string&)>;
  static void SetLogSinkForTesting(LogSink sink);

 private:
  // 0, or the slide reader's code; throws OleError* when a slide cannot be
  // read.
  int AnalyseSlides(const ExportedPdf& presentation, int task_id);

  float slide_width_ = 0.0f;
  float slide_height_ = 0.0f;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_PPT_ANALYSER_H_
