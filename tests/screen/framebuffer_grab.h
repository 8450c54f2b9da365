// A picture of the whole X display (DISPLAY) as I420, read from the X
// server's framebuffer with the project's own desktop capture, so that what
// is checked is what the server shows, not what a program meant to draw.
#ifndef TESTS_SCREEN_FRAMEBUFFER_GRAB_H_
#define TESTS_SCREEN_FRAMEBUFFER_GRAB_H_

#include "base/ref_counted.h"
#include "core/vv/video/video_frame_buffer.h"

namespace screen {

// Null when there is no display or the capture fails. The process's media
// library must be installed (vv::InstallJrtcMediaLibrary).
scoped_refptr<vv::I420Buffer> GrabScreen();

}  // namespace screen

#endif  // TESTS_SCREEN_FRAMEBUFFER_GRAB_H_
