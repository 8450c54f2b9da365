// WBDicomAnalyser: imports a DICOM file as a DICOM document (kind 5), one
// page per frame, through the "dcmtk" plug-in (component 2). Every page
// carries a JPEG picture of its frame; page 0 also carries the whole mapped
// file for the renderer. One instance exists while the analysers are
// started; Get() finds it. Tasks run on "wb_doc_analyze", each with a
// plug-in instance of its own.
#ifndef MEETING_WHITEBOARD_ANALYSER_WB_DICOM_ANALYSER_H_
#define MEETING_WHITEBOARD_ANALYSER_WB_DICOM_ANALYSER_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "meeting/whiteboard/analyser/process_wide_instance.h"
#include "meeting/whiteboard/analyser/wb_analyser.h"

namespace wb {

class WBDicomAnalyser : public WBAnalyser,
                        public ProcessWideInstance<WBDicomAnalyser> {
 public:
  WBDicomAnalyser();
  ~WBDicomAnalyser() override;

  // Registers the plug-in; false when it is not beside the program.
  bool Initialize() override;
  void StartAnalyse(int task_id,
                    const base::FilePath& file,
                    const std::string& text,
                    int a,
                    int b,
                    int c) override;

  // The picture encoder: B, G, R, A pixels, width, height, stride, output.
  using Encoder =
      std::function<bool(const uint8_t*, int, int, int, std::vector<uint8_t>*)>;
  // Makes `encoder` encode the pages' pictures (null restores JPEG at
  // quality 100). Set before any analysis runs and reset after the last.
  static void SetEncoderForTesting(Encoder encoder);

  // Bytes of the extension kept in the attributes (before their NUL).
  static constexpr size_t kStoredExtensionBytes = 15;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_WB_DICOM_ANALYSER_H_
