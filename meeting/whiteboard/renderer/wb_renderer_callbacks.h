// The callbacks through which the page cache tells its callers about pages.
#ifndef MEETING_WHITEBOARD_RENDERER_WB_RENDERER_CALLBACKS_H_
#define MEETING_WHITEBOARD_RENDERER_WB_RENDERER_CALLBACKS_H_

#include "base/callback.h"

namespace base {
class ImageBuffer;
}

namespace wb {

// (page, image, cancelled): the image is valid during the call only and null
// when cancelled is true.
using PageReadyCallback =
    base::RepeatingCallback<void(int, const base::ImageBuffer*, bool)>;
// (page): the page is in the cache.
using PreparedCallback = base::RepeatingCallback<void(int)>;

}  // namespace wb

#endif  // MEETING_WHITEBOARD_RENDERER_WB_RENDERER_CALLBACKS_H_
