// The export of office, text and WPS documents to a PDF file, which the PDF
// analyser then imports: the program is chosen by the document's extension
// and the usable office programs, and the PDF is written into a fresh
// owner-only folder of the analysers' scratch folder. Tests may put a
// stand-in export in its place. Analyser thread.
#ifndef MEETING_WHITEBOARD_ANALYSER_EXPORT_TO_PDF_H_
#define MEETING_WHITEBOARD_ANALYSER_EXPORT_TO_PDF_H_

#include <functional>

#include "base/file_path.h"
#include "meeting/whiteboard/analyser/com/office_availability.h"

namespace wb {

// Asked while a conversion runs; true ends it.
using CancelCheck = std::function<bool()>;

// The path of a new PDF copy of `document`, which the caller releases with
// ReleaseExportedPdf; empty when no usable program fits the document, the
// analysers are not started, the conversion fails or is cancelled.
base::FilePath ExportToPdf(const base::FilePath& document,
                           const CancelCheck& cancelled = CancelCheck());

// The family's export with the Microsoft program (choice 0) or the WPS one
// (choice 1); empty on failure.
base::FilePath ExportWordToPdf(const base::FilePath& document,
                               int choice,
                               const CancelCheck& cancelled = CancelCheck());
base::FilePath ExportPresentationToPdf(
    const base::FilePath& document,
    int choice,
    const CancelCheck& cancelled = CancelCheck());
base::FilePath ExportWorkbookToPdf(
    const base::FilePath& document,
    int choice,
    const CancelCheck& cancelled = CancelCheck());

// Which export ExportToPdf takes for `document` under `office`.
enum class PdfExportFamily { kNone, kWord, kPresentation, kWorkbook };
struct PdfExportChoice {
  PdfExportFamily family = PdfExportFamily::kNone;
  // 0 Microsoft, 1 WPS.
  int choice = 0;
};
PdfExportChoice ChoosePdfExport(const base::FilePath& document,
                                const OfficeAvailability& office);

// Deletes an exported PDF and the private folder it was written to.
void ReleaseExportedPdf(const base::FilePath& pdf);

using PdfExport = std::function<base::FilePath(const base::FilePath&)>;
// Makes `stand_in` answer ExportToPdf (null restores the real export). Set
// it before any analysis runs and reset it after the last.
void SetPdfExportForTesting(PdfExport stand_in);
// The same for a stand-in that is also given the conversion's cancel check.
using CancellablePdfExport =
    std::function<base::FilePath(const base::FilePath&, const CancelCheck&)>;
void SetCancellablePdfExportForTesting(CancellablePdfExport stand_in);

}  // namespace wb

#endif  // MEETING_WHITEBOARD_ANALYSER_EXPORT_TO_PDF_H_
