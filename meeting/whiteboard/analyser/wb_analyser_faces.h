// One implementation per face: each reaches the one analyser of its kind
// through the kind's process-wide pointer and keeps no state. Faces whose
// analyser is not built yet refuse every task.
#ifndef MEETING_WHITEBOARD_ANALYSER_WB_ANALYSER_FACES_H_
#define MEETING_WHITEBOARD_ANALYSER_WB_ANALYSER_FACES_H_

#include <string>

#include "meeting/whiteboard/analyser/wb_analyser_interfaces.h"
#include "meeting/whiteboard/analyser/wb_com_analyser.h"
#include "meeting/whiteboard/analyser/wb_dicom_analyser.h"
#include "meeting/whiteboard/analyser/wb_ewb_analyser.h"
#include "meeting/whiteboard/analyser/wb_image_analyser.h"
#include "meeting/whiteboard/analyser/wb_null_analyser.h"
#include "meeting/whiteboard/analyser/wb_pdf_analyser.h"
#include "meeting/whiteboard/analyser/wb_ppt_analyser.h"

namespace wb {

// A face with no analyser behind it: Analyse and CancelTask answer -1.
template <typename Face>
class RefusingAnalyserImpl : public Face {
 public:
  int Analyse(AnalyseObserver*,
              const base::FilePath&,
              const std::string&,
              int,
              int,
              int) override {
    return -1;
  }
  int CancelTask(int) override { return -1; }
};

// A face that hands its calls to the live |Analyser|; without one (after a
// stop) it refuses like the faces above.
template <typename Face, typename Analyser>
class ForwardingAnalyserImpl : public Face {
 public:
  int Analyse(AnalyseObserver* observer,
              const base::FilePath& file,
              const std::string& text,
              int a,
              int b,
              int c) override {
    Analyser* analyser = Analyser::Get();
    return analyser ? analyser->Analyse(observer, file, text, a, b, c) : -1;
  }
  int CancelTask(int task_id) override {
    Analyser* analyser = Analyser::Get();
    return analyser ? analyser->CancelTask(task_id) : -1;
  }
};

class WBNullAnalyserImpl
    : public ForwardingAnalyserImpl<IWBNullAnalyser, WBNullAnalyser> {};
class WBEWBAnalyserImpl
    : public ForwardingAnalyserImpl<IEWBWBAnalyser, WBEWBAnalyser> {};

// The engine never starts a task on the virtual printer.
class WBVPrintAnalyserImpl : public RefusingAnalyserImpl<IWBVPrintAnalyser> {};
class WBCOMAnalyserImpl
    : public ForwardingAnalyserImpl<IWBCOMAnalyser, WBCOMAnalyser> {};
class WBDicomAnalyserImpl
    : public ForwardingAnalyserImpl<IWBDicomAnalyser, WBDicomAnalyser> {};
class WBImageAnalyserImpl
    : public ForwardingAnalyserImpl<IWBImageAnalyser, WBImageAnalyser> {};
class WBPdfAnalyserImpl
    : public ForwardingAnalyserImpl<IWBPdfAnalyser, WBPdfAnalyser> {};
class WBPptAnalyserImpl
    : public ForwardingAnalyserImpl<IWBPptAnalyser, WBPptAnalyser> {};

class WBImageAnalyserWithDataImpl
    : public ForwardingAnalyserImpl<IWBImageAnalyserWithData,
                                    WBImageAnalyserWithData> {
 public:
  // -1 without a started in-memory analyser or without bytes.
  int SetImageData(const void* data,
                   size_t size,
                   int image_kind,
                   int width,
                   int height) override;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_ANALYSER_FACES_H_
