// One implementation per face: each reaches the one analyser of its kind
// through the kind's process-wide pointer and keeps no state. Faces whose
// analyser is not built yet refuse every task.
#ifndef MEETING_WHITEBOARD_ANALYSER_WB_ANALYSER_FACES_H_
#define MEETING_WHITEBOARD_ANALYSER_WB_ANALYSER_FACES_H_

#include <string>

#include "meeting/whiteboard/analyser/wb_analyser_interfaces.h"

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

class WBNullAnalyserImpl : public IWBNullAnalyser {
 public:
  int Analyse(AnalyseObserver* observer,
              const base::FilePath& file,
              const std::string& text,
              int a,
              int b,
              int c) override;
  int CancelTask(int task_id) override;
};

class WBEWBAnalyserImpl : public IEWBWBAnalyser {
 public:
  int Analyse(AnalyseObserver* observer,
              const base::FilePath& file,
              const std::string& text,
              int a,
              int b,
              int c) override;
  int CancelTask(int task_id) override;
};

// The engine never starts a task on the virtual printer.
class WBVPrintAnalyserImpl : public RefusingAnalyserImpl<IWBVPrintAnalyser> {};
class WBCOMAnalyserImpl : public RefusingAnalyserImpl<IWBCOMAnalyser> {};
class WBDicomAnalyserImpl : public RefusingAnalyserImpl<IWBDicomAnalyser> {};
class WBImageAnalyserImpl : public RefusingAnalyserImpl<IWBImageAnalyser> {};
class WBPdfAnalyserImpl : public RefusingAnalyserImpl<IWBPdfAnalyser> {};
class WBPptAnalyserImpl : public RefusingAnalyserImpl<IWBPptAnalyser> {};

class WBImageAnalyserWithDataImpl
    : public RefusingAnalyserImpl<IWBImageAnalyserWithData> {
 public:
  // -1: no in-memory image analyser keeps the bytes yet.
  int SetImageData(const void* data,
                   size_t size,
                   int image_kind,
                   int width,
                   int height) override;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_ANALYSER_FACES_H_
