#include "meeting/whiteboard/analyser/wb_analyser_faces.h"

namespace wb {

int WBImageAnalyserWithDataImpl::SetImageData(const void* data,
                                              size_t size,
                                              int image_kind,
                                              int width,
                                              int height) {
  WBImageAnalyserWithData* analyser = WBImageAnalyserWithData::Get();
  return analyser
             ? analyser->SetImageData(data, size, image_kind, width, height)
             : -1;
}

}  // namespace wb
