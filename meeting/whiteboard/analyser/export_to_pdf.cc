#include "meeting/whiteboard/analyser/export_to_pdf.h"

#include <memory>
#include <utility>

#include "base/file_util.h"
#include "base/logging.h"
#include "meeting/whiteboard/analyser/analyser_extensions.h"
#include "meeting/whiteboard/analyser/com/ole_dispatch_driver.h"
#include "meeting/whiteboard/analyser/wb_analyser_host.h"

namespace wb {

namespace {

// Older programs cannot export to PDF.
constexpr int kFirstPdfExportVersion = 14;

// Empty unless a test has set it. The function object is allocated once and never deleted, so no
// destructor runs for it at exit, and the reference lets the setters replace it in place.
CancellablePdfExport& StandIn() {
  static CancellablePdfExport* stand_in = new CancellablePdfExport;
  return *stand_in;
}

// Microsoft wins when both are usable; -1 means that neither is.
int MicrosoftOrWps(bool microsoft, bool wps) {
  return microsoft ? 0 : wps ? 1 : -1;
}

// One export: the program of |prog_id| converts |document| to PDF in the
// scratch folder. An error of the program gives the empty path; nothing
// escapes to the analyser thread.
base::FilePath Export(const char* prog_id,
                      const base::FilePath& document,
                      const CancelCheck& cancelled) {
  WBAnalyserHost* shared = WBAnalyserHost::Get();
  // Checked before any office program is started, since the PDF would have no folder to go to.
  if (!shared || shared->scratch_folder().empty())
    return base::FilePath();
  Zt_OleDispatchDriver application;
  if (!application.CreateDispatch(prog_id))
    return base::FilePath();
  application.set_work_folder(shared->scratch_folder());
  application.set_cancel_check(cancelled);
  try {
    return application.ConvertToPdf(document);
  } catch (OleError* error) {
    // The error is thrown as a pointer, so the handler owns it and must free it once its message
    // is logged.
    std::unique_ptr<OleError> owned(error);
    LOG(WARNING) << "export of " << document.value()
                 << " to PDF: " << owned->message << " (" << owned->where
                 << ")";
    return base::FilePath();
  }
}

}  // namespace

// The first matching extension group decides the family, and only then does the installed program
// count. With Word 12 and a usable WPS Writer, a Word document fails the test for 14, so
// MicrosoftOrWps(false, true) gives kWord with choice 1; with Word 14 it gives choice 0.
PdfExportChoice ChoosePdfExport(const base::FilePath& document,
                                const OfficeAvailability& office) {
  const std::string ext = GetLowerCaseExtension(document);
  const bool word = office.Has(OfficeAvailability::kWord) &&
                    office.wordVersion >= kFirstPdfExportVersion;
  const bool writer =
      office.Has(OfficeAvailability::kWpsWriter) && office.wpsWriterV9;
  const bool powerpoint = office.Has(OfficeAvailability::kPowerPoint) &&
                          office.powerPointVersion >= kFirstPdfExportVersion;
  const bool presentation = office.Has(OfficeAvailability::kWpsPresentation) &&
                            office.wpsPresentationV9;
  const bool excel = office.Has(OfficeAvailability::kExcel) &&
                     office.excelVersion >= kFirstPdfExportVersion;
  const bool spreadsheets = office.Has(OfficeAvailability::kWpsSpreadsheets) &&
                            office.wpsSpreadsheetsV9;
  PdfExportFamily family = PdfExportFamily::kNone;
  int choice = -1;
  if (IsTextExtension(ext) || IsWordExtension(ext)) {
    family = PdfExportFamily::kWord;
    choice = MicrosoftOrWps(word, writer);
  } else if (IsWpsWriterExtension(ext)) {
    // WPS's own formats pass false for the Microsoft program, so they get no export without the
    // WPS one, even where Word is usable.
    family = PdfExportFamily::kWord;
    choice = MicrosoftOrWps(false, writer);
  } else if (IsPresentationExtension(ext)) {
    family = PdfExportFamily::kPresentation;
    choice = MicrosoftOrWps(powerpoint, presentation);
  } else if (IsWpsPresentationExtension(ext)) {
    family = PdfExportFamily::kPresentation;
    choice = MicrosoftOrWps(false, presentation);
  } else if (IsSpreadsheetExtension(ext)) {
    family = PdfExportFamily::kWorkbook;
    choice = MicrosoftOrWps(excel, spreadsheets);
  } else if (IsWpsSpreadsheetExtension(ext)) {
    family = PdfExportFamily::kWorkbook;
    choice = MicrosoftOrWps(false, spreadsheets);
  }
  // A recognised extension without a usable program also ends as kNone. The default choice of 0
  // then names no program, so callers must look at the family first.
  if (choice < 0)
    return PdfExportChoice();
  return PdfExportChoice{family, choice};
}

base::FilePath ExportToPdf(const base::FilePath& document,
                           const CancelCheck& cancelled) {
  const CancellablePdfExport& stand_in = StandIn();
  if (stand_in)
    return stand_in(document, cancelled);
  const PdfExportChoice chosen =
      ChoosePdfExport(document, GetOfficeAvailability());
  switch (chosen.family) {
    case PdfExportFamily::kWord:
      return ExportWordToPdf(document, chosen.choice, cancelled);
    case PdfExportFamily::kPresentation:
      return ExportPresentationToPdf(document, chosen.choice, cancelled);
    case PdfExportFamily::kWorkbook:
      return ExportWorkbookToPdf(document, chosen.choice, cancelled);
    case PdfExportFamily::kNone:
      break;
  }
  return base::FilePath();
}

base::FilePath ExportWordToPdf(const base::FilePath& document,
                               int choice,
                               const CancelCheck& cancelled) {
  // Any choice other than 1 starts the Microsoft program; the two sibling functions do the same.
  return Export(choice == 1 ? "kwps.Application" : "Word.Application", document,
                cancelled);
}

base::FilePath ExportPresentationToPdf(const base::FilePath& document,
                                       int choice,
                                       const CancelCheck& cancelled) {
  return Export(choice == 1 ? "kwpp.Application" : "Powerpoint.Application",
                document, cancelled);
}

base::FilePath ExportWorkbookToPdf(const base::FilePath& document,
                                   int choice,
                                   const CancelCheck& cancelled) {
  return Export(choice == 1 ? "ket.Application" : "Excel.Application", document,
                cancelled);
}

void ReleaseExportedPdf(const base::FilePath& pdf) {
  Zt_OleDispatchDriver::DeleteConverted(pdf);
}

void SetPdfExportForTesting(PdfExport stand_in) {
  // Null has to be caught here: wrapped in the lambda below, it would make a non-empty function,
  // and ExportToPdf would call the empty one inside it instead of the real export.
  if (!stand_in) {
    StandIn() = nullptr;
    return;
  }
  StandIn() = [stand_in = std::move(stand_in)](const base::FilePath& document,
                                               const CancelCheck&) {
    return stand_in(document);
  };
}

// An empty function stays empty when moved, so null restores the real export without a special
// case.
void SetCancellablePdfExportForTesting(CancellablePdfExport stand_in) {
  StandIn() = std::move(stand_in);
}

}  // namespace wb
