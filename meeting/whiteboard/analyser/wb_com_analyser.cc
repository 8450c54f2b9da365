#include "meeting/whiteboard/analyser/wb_com_analyser.h"

#include <memory>

#include "meeting/whiteboard/analyser/analyser_extensions.h"
#include "meeting/whiteboard/analyser/wb_excel_converter.h"
#include "meeting/whiteboard/analyser/wb_ppt_converter.h"
#include "meeting/whiteboard/analyser/wb_word_converter.h"

namespace wb {

namespace {

// Programs older than this cannot read the Office Open XML formats.
constexpr int kFirstOpenXmlVersion = 12;

}  // namespace

WBCOMAnalyser::WBCOMAnalyser() : ProcessWideInstance(this) {}
WBCOMAnalyser::~WBCOMAnalyser() = default;

bool WBCOMAnalyser::Initialize() {
  DetectOfficeApplications();
  return true;
}

// static
WBCOMAnalyser::Dispatch WBCOMAnalyser::DispatchFor(
    const base::FilePath& file,
    const OfficeAvailability& office) {
  const std::string ext = GetLowerCaseExtension(file);
  auto old_for = [&ext](int version, const char* open_xml) {
    return version < kFirstOpenXmlVersion && ext == open_xml;
  };
  if (IsSpreadsheetExtension(ext)) {
    return {Converter::kExcel, !office.Has(OfficeAvailability::kExcel) ||
                                   old_for(office.excelVersion, ".xlsx")};
  }
  if (IsWordExtension(ext) || IsTextExtension(ext)) {
    return {Converter::kWord, !office.Has(OfficeAvailability::kWord) ||
                                  old_for(office.wordVersion, ".docx")};
  }
  if (IsPresentationExtension(ext)) {
    return {Converter::kPpt, !office.Has(OfficeAvailability::kPowerPoint) ||
                                 old_for(office.powerPointVersion, ".pptx")};
  }
  if (IsWpsSpreadsheetExtension(ext))
    return {Converter::kExcel, true};
  if (IsWpsWriterExtension(ext))
    return {Converter::kWord, true};
  if (IsWpsPresentationExtension(ext))
    return {Converter::kPpt, true};
  return {};
}

void WBCOMAnalyser::StartAnalyse(int task_id,
                                 const base::FilePath& file,
                                 const std::string&,
                                 int,
                                 int,
                                 int) {
  const Dispatch dispatch = DispatchFor(file, GetOfficeAvailability());
  const int use_wps = dispatch.use_wps ? 1 : 0;
  std::unique_ptr<WBOfficePageConverter> converter;
  switch (dispatch.converter) {
    case Converter::kExcel:
      converter = std::make_unique<WBExcelConverter>(this, use_wps);
      break;
    case Converter::kWord:
      converter = std::make_unique<WBWordConverter>(this, use_wps);
      break;
    case Converter::kPpt:
      converter = std::make_unique<WBPptConverter>(this, use_wps);
      break;
    case Converter::kNone:
      return;
  }
  converter->Convert(task_id, file);
}

}  // namespace wb
