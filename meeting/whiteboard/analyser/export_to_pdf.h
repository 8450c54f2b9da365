// The export of office, text and WPS documents to a temporary PDF file, which
// the PDF analyser then imports. No office application is driven on this
// system yet, so the export answers an empty path, its failure; tests put a
// stand-in export in its place. Analyser thread.
#ifndef MEETING_WHITEBOARD_ANALYSER_EXPORT_TO_PDF_H_
#define MEETING_WHITEBOARD_ANALYSER_EXPORT_TO_PDF_H_

#include <functional>

#include "base/file_path.h"

namespace wb {

// The path of a new temporary PDF copy of `document`, which the caller
// deletes; empty when it cannot be made.
base::FilePath ExportToPdf(const base::FilePath& document);

using PdfExport = std::function<base::FilePath(const base::FilePath&)>;
// Makes `stand_in` answer ExportToPdf (null restores the real export). Set
// it before any analysis runs and reset it after the last.
void SetPdfExportForTesting(PdfExport stand_in);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_EXPORT_TO_PDF_H_
