// The image analysers (document kind 2): WBImageAnalyser imports a picture
// file (one page, or one page per frame of a TIFF file, each frame through
// a temporary file in the scratch folder that lives as long as its page),
// WBImageAnalyserWithData imports picture bytes handed over in memory.
// One instance of each while the analysers are started; Get() finds it.
// Tasks run on "wb_doc_analyze"; SetImageData on the UI thread.
#ifndef MEETING_WHITEBOARD_ANALYSER_WB_IMAGE_ANALYSER_H_
#define MEETING_WHITEBOARD_ANALYSER_WB_IMAGE_ANALYSER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/lock.h"
#include "meeting/whiteboard/analyser/process_wide_instance.h"
#include "meeting/whiteboard/analyser/wb_analyser.h"
#include "meeting/whiteboard/renderer/gdi_image.h"

namespace wb {

class WBImageAnalyser : public WBAnalyser,
                        public jgdi::TiffDecoder::Callback,
                        public ProcessWideInstance<WBImageAnalyser> {
 public:
  WBImageAnalyser();
  ~WBImageAnalyser() override;

  void StartAnalyse(int task_id,
                    const base::FilePath& file,
                    const std::string& text,
                    int a,
                    int b,
                    int c) override;
  // One TIFF frame; user1 is the task id. -1 stops the encoding.
  int OnFrame(int frameCount,
              int frameIndex,
              int width,
              int height,
              const void* bytes,
              int byteCount,
              int user1,
              int user2) override;

  // The pixels a TIFF file may decode to over all its frames (a gigapixel,
  // some hundred scanned pages): a small file of thousands of frames that
  // share one large strip would otherwise keep the import busy for hours.
  // The frame that goes beyond it ends the task with an error.
  static constexpr int64_t kTiffPixelBudget = int64_t{1} << 30;
  // Sets the budget for the next tasks (0 restores kTiffPixelBudget). Set
  // while no analysis runs.
  static void SetTiffPixelBudgetForTesting(int64_t pixels);

 private:
  // The pixels of the current TIFF task's frames so far.
  int64_t tiffPixels_ = 0;
};

class WBImageAnalyserWithData
    : public WBAnalyser,
      public ProcessWideInstance<WBImageAnalyserWithData> {
 public:
  WBImageAnalyserWithData();
  ~WBImageAnalyserWithData() override;

  // Keeps a copy of the bytes for the next task; -1 without bytes.
  int SetImageData(const void* data,
                   size_t size,
                   int image_kind,
                   int width,
                   int height);
  void StartAnalyse(int task_id,
                    const base::FilePath& file,
                    const std::string& text,
                    int a,
                    int b,
                    int c) override;

 private:
  base::Lock dataLock_;
  int width_ = 0;
  int height_ = 0;
  int kind_ = -1;
  std::vector<uint8_t> bytes_;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_IMAGE_ANALYSER_H_
