// WBAnalyserEngine: the whiteboard's one entry for turning a file (or image
// bytes) into a whiteboard document. It shows one face per analyser kind;
// the analysers behind the faces exist from StartTask to CancelAllTasks, and
// every task runs on the thread "wb_doc_analyze". Tasks report through
// AnalyseObserver on the thread that started the engine.
//
// Threads: every call on the thread that created the engine. The reference
// count is shared by all faces and is not atomic.
#ifndef MEETING_WHITEBOARD_ANALYSER_WB_ANALYSER_ENGINE_H_
#define MEETING_WHITEBOARD_ANALYSER_WB_ANALYSER_ENGINE_H_

#include <memory>

#include "base/sequence_checker.h"
#include "meeting/whiteboard/analyser/analyser_selection.h"
#include "meeting/whiteboard/analyser/wb_analyser_faces.h"
#include "meeting/whiteboard/analyser/wb_analyser_interfaces.h"

namespace wb {

class WBSharedData;

class WBAnalyserBaseImpl : public IWBAnalyserBase {
 public:
  bool StartTask(const base::FilePath& scratch_folder) override;
  int CancelAllTasks() override;

 protected:
  // The shared data exists from here on; its thread starts with the first
  // task.
  WBAnalyserBaseImpl();
  // Stops the analysers first.
  ~WBAnalyserBaseImpl() override;

  WBSharedData* shared_data() const { return shared_data_.get(); }

 private:
  std::unique_ptr<WBSharedData> shared_data_;
};

class WBAnalyserEngine : public WBAnalyserBaseImpl,
                         public WBNullAnalyserImpl,
                         public WBVPrintAnalyserImpl,
                         public WBCOMAnalyserImpl,
                         public WBDicomAnalyserImpl,
                         public WBImageAnalyserImpl,
                         public WBImageAnalyserWithDataImpl,
                         public WBPdfAnalyserImpl,
                         public WBPptAnalyserImpl,
                         public WBEWBAnalyserImpl,
                         public IWBAnalyserEngine {
 public:
  // The count starts at 0: the creator takes its references with AddRef.
  WBAnalyserEngine();

  void AddRef();
  // At 0 the analysers are stopped and the engine deletes itself.
  int Release() override;

  IWBAnalyser* SelectAnalyser(IWBAnalyserEngine* engine,
                              const base::FilePath& file,
                              int* error,
                              uintptr_t unused,
                              bool presentation_allowed) override;
  IWBAnalyser* SelectAnalyserWithData(IWBAnalyserEngine* engine,
                                      const void* data,
                                      size_t size,
                                      int image_kind,
                                      int width,
                                      int height,
                                      int* error) override;

 private:
  ~WBAnalyserEngine() override;

  // The face of |kind| of the engine behind |handle|, with one new
  // reference; null for a null handle or kind.
  static IWBAnalyser* FaceFromHandle(IWBAnalyserEngine* handle,
                                     AnalyserFace kind);

  int ref_count_ = 0;
  SEQUENCE_CHECKER(sequence_checker_);
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_ANALYSER_ENGINE_H_
