#include "meeting/whiteboard/analyser/wb_analyser_faces.h"

namespace wb {

int WBImageAnalyserWithDataImpl::SetImageData(const void*,
                                              size_t,
                                              int,
                                              int,
                                              int) {
  return -1;
}

}  // namespace wb
