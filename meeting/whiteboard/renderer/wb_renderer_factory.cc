#include "meeting/whiteboard/renderer/wb_renderer_factory.h"

#include "meeting/whiteboard/renderer/wb_dicom_renderer.h"
#include "meeting/whiteboard/renderer/wb_image_renderer.h"
#include "meeting/whiteboard/renderer/wb_null_renderer.h"
#include "meeting/whiteboard/renderer/wb_pdf_renderer.h"
#include "meeting/whiteboard/renderer/wb_ppt_renderer.h"

namespace wb {

std::unique_ptr<IWBRenderer> CreateRenderer(int kind) {
  switch (kind) {
    case 1:
      return std::make_unique<WBNullRenderer>();
    case 2:
      return std::make_unique<WBImageRenderer>();
    case 3:
      return std::make_unique<WBPdfRenderer>();
    case 4:
      return std::make_unique<WBPptRenderer>();
    case 5:
      return std::make_unique<WBDicomRenderer>();
    default:
      return nullptr;
  }
}

}  // namespace wb
