// The receiver of what a desktop frame encoder produces.
#ifndef MEETING_SCREENSHARE_CORE_DESKTOP_FRAME_ENCODER_CALLBACK_H_
#define MEETING_SCREENSHARE_CORE_DESKTOP_FRAME_ENCODER_CALLBACK_H_

#include <memory>

#include "base/ref_counted.h"
#include "core/jbase/wrapped_memory.h"
#include "meeting/screenshare/core/desktop_frame.h"

namespace ss {

class DesktopFrameEncoderCallback {
 public:
  // JPEG mode, on the thread calling Encode, before Encode returns. `full`:
  // the frame shows the whole desktop and needs no earlier frame.
  virtual void OnDesktopFrameEncoded(std::unique_ptr<DesktopFrame> frame,
                                     bool full) = 0;
  // Video mode, on the thread on which the media library reports encoded
  // images: one encoded image (empty for an empty frame).
  virtual void OnVideoFrameEncoded(scoped_refptr<base::WrappedMemory> image,
                                   bool key_frame) = 0;

 protected:
  virtual ~DesktopFrameEncoderCallback() = default;
};

}  // namespace ss

#endif  // MEETING_SCREENSHARE_CORE_DESKTOP_FRAME_ENCODER_CALLBACK_H_
