// WBPptAnalyser: imports a presentation as a presentation document (kind 4)
// that the presentation renderer plays. Where the slide reader is installed
// (OfficeAvailability::presentationReader), it reads every slide through
// LibreOffice's UNO interface: each becomes one slide record (MsPptSlide)
// with its animated shapes, one step each (a paragraph build one per
// paragraph), its transition, and its picture without them. Otherwise
// Impress exports the presentation to PDF and each page becomes a still
// picture with no shapes and no transition. One instance exists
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
class MsPptSlide;
class Zt_OleDispatchDriver;
struct ReadPresentation;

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

  // The slides the slide reader found: 0, or the slide reader's code.
  int AnalyseReadSlides(const ReadPresentation& presentation, int task_id);
  // The UNO route: 0 or -1 for the task's end.
  int ReadWithUno(Zt_OleDispatchDriver* application,
                  const base::FilePath& file,
                  int task_id);
  // Announces |count| slides and has |analyse| fill each before it is
  // handed on: 0, or the first slide's failure.
  int EachSlide(int count,
                int task_id,
                const std::function<int(MsPptSlide*, int)>& analyse);
  // Hands slide |index| on; false when the task is no longer current.
  bool NotifySlide(MsPptSlide* slide, int index, int task_id);

  float slide_width_ = 0.0f;
  float slide_height_ = 0.0f;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_PPT_ANALYSER_H_
