// The choice of analyser for a file: by its lower-cased extension and by the
// office applications that can export it to PDF.
#ifndef MEETING_WHITEBOARD_ANALYSER_ANALYSER_SELECTION_H_
#define MEETING_WHITEBOARD_ANALYSER_ANALYSER_SELECTION_H_

#include "base/file_path.h"
#include "meeting/whiteboard/analyser/com/office_availability.h"

namespace wb {

// The faces a selection can answer; the numbers follow the faces' GetKind
// codes, except the in-memory image face (which also answers 3).
enum class AnalyserFace {
  kNone = -1,
  kNull = 0,
  kImage = 3,
  // Only SelectAnalyserWithData hands this one out.
  kImageWithData = 8,
  kPpt = 4,
  kPdf = 5,
  kDicom = 6,
  kEwb = 7,
};

// kNone with *error -8 (missing or empty file, unknown extension) or -19
// (no usable office application, CAD drawings, web documents); otherwise
// *error is 0. An empty path is a new empty document. Reads the file's size.
AnalyserFace SelectAnalyserFace(const base::FilePath& file,
                                bool presentation_allowed,
                                const OfficeAvailability& office,
                                int* error);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_ANALYSER_SELECTION_H_
