// AnalysedPage: one page as the document analysers hand it to the engine,
// and the source from which image and data items take their payloads.
#ifndef MEETING_WHITEBOARD_COMMON_ANALYSED_PAGE_H_
#define MEETING_WHITEBOARD_COMMON_ANALYSED_PAGE_H_

#include <cstdint>

#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"

namespace wb {

struct AnalysedPage {
  // 0-based place of the page in its document, and the analyse task that
  // made it.
  int32_t pageIndex = -1;
  int32_t taskId = -1;
  int32_t pixelWidth = 0;
  int32_t pixelHeight = 0;
  // Where the page goes on its whiteboard page.
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  // Slide steps of the page: 1 for a plain picture page.
  int32_t stepCount = 0;
  // Image kinds (image_kind.h).
  int32_t primaryFormat = -1;
  int32_t secondaryFormat = -1;
  // Either may be absent.
  scoped_refptr<base::WrappedMemory> primaryData;
  scoped_refptr<base::WrappedMemory> secondaryData;
};

}  // namespace wb

#endif  // MEETING_WHITEBOARD_COMMON_ANALYSED_PAGE_H_
