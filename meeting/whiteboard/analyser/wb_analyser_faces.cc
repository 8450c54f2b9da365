#include "meeting/whiteboard/analyser/wb_analyser_faces.h"

#include "meeting/whiteboard/analyser/wb_ewb_analyser.h"
#include "meeting/whiteboard/analyser/wb_null_analyser.h"

namespace wb {

namespace {

// A face kept across a stop has no analyser behind it: it refuses.
int AnalyseOn(WBAnalyser* analyser,
              AnalyseObserver* observer,
              const base::FilePath& file,
              const std::string& text,
              int a,
              int b,
              int c) {
  return analyser ? analyser->Analyse(observer, file, text, a, b, c) : -1;
}

int CancelOn(WBAnalyser* analyser, int task_id) {
  return analyser ? analyser->CancelTask(task_id) : -1;
}

}  // namespace

int WBNullAnalyserImpl::Analyse(AnalyseObserver* observer,
                                const base::FilePath& file,
                                const std::string& text,
                                int a,
                                int b,
                                int c) {
  return AnalyseOn(WBNullAnalyser::Get(), observer, file, text, a, b, c);
}

int WBNullAnalyserImpl::CancelTask(int task_id) {
  return CancelOn(WBNullAnalyser::Get(), task_id);
}

int WBEWBAnalyserImpl::Analyse(AnalyseObserver* observer,
                               const base::FilePath& file,
                               const std::string& text,
                               int a,
                               int b,
                               int c) {
  return AnalyseOn(WBEWBAnalyser::Get(), observer, file, text, a, b, c);
}

int WBEWBAnalyserImpl::CancelTask(int task_id) {
  return CancelOn(WBEWBAnalyser::Get(), task_id);
}

int WBImageAnalyserWithDataImpl::SetImageData(const void*,
                                              size_t,
                                              int,
                                              int,
                                              int) {
  return -1;
}

}  // namespace wb
