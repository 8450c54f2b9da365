/*
 * Decides which analyser handles a file. The path and size are checked first, then the extension
 * picks a branch; branches for office formats also ask whether an installed program can export to
 * PDF. Such a branch ends in PdfOr19, which turns the yes or no into a face and an error code.
 * Nothing is converted or opened for its content here.
 */
#include "meeting/whiteboard/analyser/analyser_selection.h"

#include <cstdint>
#include <string>

#include "base/file_util.h"
#include "meeting/whiteboard/analyser/analyser_extensions.h"

namespace wb {

namespace {

constexpr int kFileUnusable = -8;
constexpr int kNoApplication = -19;
// Older office applications cannot export to PDF.
constexpr int kFirstExportingVersion = 14;

bool Has(const OfficeAvailability& office, int bit) {
  return (office.mask & bit) != 0;
}

// Either program is enough, but a Word bit alone is not: with no WPS writer, version 12 gives
// false and version 14 gives true.
bool CanExportWordFamily(const OfficeAvailability& office) {
  return (Has(office, OfficeAvailability::kWpsWriter) && office.wpsWriterV9) ||
         (Has(office, OfficeAvailability::kWord) &&
          office.wordVersion >= kFirstExportingVersion);
}

// Leaves *error alone on success, relying on SelectAnalyserFace having set it to 0 beforehand.
AnalyserFace PdfOr19(bool usable, int* error) {
  if (usable) {
    return AnalyserFace::kPdf;
  }
  *error = kNoApplication;
  return AnalyserFace::kNone;
}

}  // namespace

AnalyserFace SelectAnalyserFace(const base::FilePath& file,
                                bool presentation_allowed,
                                const OfficeAvailability& office,
                                int* error) {
  int ignored = 0;
  // Pointing a null `error` at a local lets the rest of the function write through it without
  // further checks.
  if (!error) {
    error = &ignored;
  }
  *error = 0;
  // Has to come before the size check, which would answer -8 for an empty path.
  if (file.empty()) {
    return AnalyserFace::kNull;
  }
  int64_t size = 0;
  if (!base::GetFileSize(file, &size) || size <= 0) {
    *error = kFileUnusable;
    return AnalyserFace::kNone;
  }
  const std::string ext = GetLowerCaseExtension(file);
  if (IsImageExtension(ext)) {
    return AnalyserFace::kImage;
  }
  // Plain text and source files take the same route as word-processor documents, so they too need
  // an exporting program.
  if (IsTextExtension(ext) || IsWordExtension(ext)) {
    return PdfOr19(CanExportWordFamily(office), error);
  }
  if (IsPresentationExtension(ext)) {
    // This route asks for no minimum version. With PowerPoint 12 and no WPS, the answer is kPpt
    // when presentations are allowed, but kNone with -19 when they are not.
    if (presentation_allowed && Has(office, OfficeAvailability::kPowerPoint)) {
      return AnalyserFace::kPpt;
    }
    return PdfOr19((Has(office, OfficeAvailability::kWpsPresentation) &&
                    office.wpsPresentationV9) ||
                       (Has(office, OfficeAvailability::kPowerPoint) &&
                        office.powerPointVersion >= kFirstExportingVersion),
                   error);
  }
  if (IsSpreadsheetExtension(ext)) {
    return PdfOr19((Has(office, OfficeAvailability::kWpsSpreadsheets) &&
                    office.wpsSpreadsheetsV9) ||
                       (Has(office, OfficeAvailability::kExcel) &&
                        office.excelVersion >= kFirstExportingVersion),
                   error);
  }
  if (IsWpsPresentationExtension(ext)) {
    return PdfOr19(Has(office, OfficeAvailability::kWpsPresentation) &&
                       office.wpsPresentationV9,
                   error);
  }
  // The WPS formats accept only their own program; Word of any version does not help here.
  if (IsWpsWriterExtension(ext)) {
    return PdfOr19(
        Has(office, OfficeAvailability::kWpsWriter) && office.wpsWriterV9,
        error);
  }
  if (IsWpsSpreadsheetExtension(ext)) {
    return PdfOr19(Has(office, OfficeAvailability::kWpsSpreadsheets) &&
                       office.wpsSpreadsheetsV9,
                   error);
  }
  if (IsPdfExtension(ext)) {
    return AnalyserFace::kPdf;
  }
  if (IsCadExtension(ext) || IsWebDocumentExtension(ext)) {
    *error = kNoApplication;
    return AnalyserFace::kNone;
  }
  if (IsDicomExtension(ext)) {
    return AnalyserFace::kDicom;
  }
  if (IsWhiteboardFileExtension(ext)) {
    return AnalyserFace::kEwb;
  }
  *error = kFileUnusable;
  return AnalyserFace::kNone;
}

}  // namespace wb
