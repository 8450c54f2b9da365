#include "meeting/whiteboard/analyser/wb_analyser_factory.h"

#include "meeting/whiteboard/analyser/wb_com_analyser.h"
#include "meeting/whiteboard/analyser/wb_dicom_analyser.h"
#include "meeting/whiteboard/analyser/wb_ewb_analyser.h"
#include "meeting/whiteboard/analyser/wb_image_analyser.h"
#include "meeting/whiteboard/analyser/wb_null_analyser.h"
#include "meeting/whiteboard/analyser/wb_pdf_analyser.h"
#include "meeting/whiteboard/analyser/wb_ppt_analyser.h"
#include "meeting/whiteboard/analyser/wb_vprint_analyser.h"

namespace wb {

std::vector<std::unique_ptr<WBAnalyser>> CreateAnalysers() {
  std::vector<std::unique_ptr<WBAnalyser>> analysers;
  analysers.push_back(std::make_unique<WBCOMAnalyser>());
  analysers.push_back(std::make_unique<WBDicomAnalyser>());
  analysers.push_back(std::make_unique<WBImageAnalyser>());
  analysers.push_back(std::make_unique<WBPdfAnalyser>());
  analysers.push_back(std::make_unique<WBPptAnalyser>());
  analysers.push_back(std::make_unique<WBImageAnalyserWithData>());
  analysers.push_back(std::make_unique<WBVPrintAnalyser>());
  analysers.push_back(std::make_unique<WBEWBAnalyser>());
  analysers.push_back(std::make_unique<WBNullAnalyser>());
  return analysers;
}

}  // namespace wb
