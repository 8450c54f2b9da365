// Pictures read from and written to files as I420 buffers: JPEG (".jpg") and
// PNG (".png"), the extension compared exactly, case included.
//
// Loaded pictures are cached for the life of the process by path: every
// caller of a path gets the same buffer and only reads it. One process-wide
// lock serialises the loads, decoding included. Any thread.
#ifndef CORE_VV_VIDEO_IMAGE_FILES_H_
#define CORE_VV_VIDEO_IMAGE_FILES_H_

#include "base/file_path.h"
#include "base/ref_counted.h"
#include "core/vv/video/video_frame_buffer.h"

namespace vv {

// Null for a missing or unreadable file, another extension or a picture that
// does not decode; nothing is cached then.
scoped_refptr<I420Buffer> LoadImageAsI420(const base::FilePath& path);

// A path ending in ".jpg" (in any case) gets a JPEG of quality 100, any
// other a PNG.
// Replaces an existing file. 0 on success, -1 on any failure (a partly
// written file may remain).
int SaveI420AsImage(const scoped_refptr<I420Buffer>& buffer,
                    const base::FilePath& path);

}  // namespace vv

#endif  // CORE_VV_VIDEO_IMAGE_FILES_H_
