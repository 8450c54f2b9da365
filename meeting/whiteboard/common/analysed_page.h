// AnalysedPage: one page as the document analysers hand it to the engine,
// and the source from which image and data items take their payloads.
#ifndef MEETING_WHITEBOARD_COMMON_ANALYSED_PAGE_H_
#define MEETING_WHITEBOARD_COMMON_ANALYSED_PAGE_H_

#include <cstdint>

#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"

namespace wb {

struct AnalysedPage {
  int32_t pixelWidth = 0;
  int32_t pixelHeight = 0;
  // Where the page goes on its whiteboard page.
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  // Image kinds (image_kind.h).
  int32_t primaryFormat = -1;
  int32_t secondaryFormat = -1;
  // Either may be absent.
  scoped_refptr<base::WrappedMemory> primaryData;
  scoped_refptr<base::WrappedMemory> secondaryData;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_ANALYSED_PAGE_H_
