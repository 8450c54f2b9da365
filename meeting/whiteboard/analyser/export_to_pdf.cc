#include "meeting/whiteboard/analyser/export_to_pdf.h"

#include <utility>

namespace wb {

namespace {

PdfExport& StandIn() {
  static PdfExport* stand_in = new PdfExport;
  return *stand_in;
}

}  // namespace

base::FilePath ExportToPdf(const base::FilePath& document) {
  const PdfExport& stand_in = StandIn();
  if (stand_in)
    return stand_in(document);
  return base::FilePath();
}

void SetPdfExportForTesting(PdfExport stand_in) {
  StandIn() = std::move(stand_in);
}

}  // namespace wb
