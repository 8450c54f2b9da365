// WBPdfAnalyser: imports a PDF or XPS file (and an office document exported
// to a temporary PDF first) as a PDF document (kind 3): one page per page of
// the file, sized in points by the PDF engine, with the whole file mapped and
// attached to page 0 for the renderer. Nothing is rendered here. One
// instance exists while the analysers are started; Get() finds it. Tasks run
// on "wb_doc_analyze", where the engine is made, used and deleted.
#ifndef MEETING_WHITEBOARD_ANALYSER_WB_PDF_ANALYSER_H_
#define MEETING_WHITEBOARD_ANALYSER_WB_PDF_ANALYSER_H_

#include <functional>
#include <string>

#include "base/ref_counted.h"
#include "base/time.h"
#include "core/jbase/wrapped_memory.h"
#include "core/jpdf/pdf_engine.h"
#include "meeting/whiteboard/analyser/process_wide_instance.h"
#include "meeting/whiteboard/analyser/wb_analyser.h"

namespace wb {

// The PDF engine's loader over one reference to a document's bytes, which
// it reads in place. Positions are checked in 64 bits.
class PDFLoader : public jpdf::PDFEngine::Loader {
 public:
  explicit PDFLoader(scoped_refptr<base::WrappedMemory> memory);
  ~PDFLoader() override;

  int ReadBlock(unsigned position, void* destination, unsigned count) override;
  unsigned GetSize() override;
  const void* GetData() override;

 private:
  scoped_refptr<base::WrappedMemory> memory_;
  base::ReleasableMemory bytes_;
  unsigned size_ = 0;
};

class WBPdfAnalyser : public WBAnalyser,
                      public ProcessWideInstance<WBPdfAnalyser> {
 public:
  WBPdfAnalyser();
  ~WBPdfAnalyser() override;

  // `text` is the document's password.
  void StartAnalyse(int task_id,
                    const base::FilePath& file,
                    const std::string& text,
                    int a,
                    int b,
                    int c) override;

  // The pause after page 0, the page that carries the file, when more
  // pages follow.
  static constexpr base::TimeDelta kPagePause =
      base::TimeDelta::FromMilliseconds(50);
  using Delay = std::function<void(base::TimeDelta)>;
  // Makes `delay` take the pauses instead of sleeping (null restores the
  // sleep). Set before any analysis runs and reset after the last.
  static void SetDelayForTesting(Delay delay);

  // The attributes' password field holds at most this many bytes and a NUL.
  static constexpr size_t kStoredPasswordBytes = 63;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_PDF_ANALYSER_H_
