// vv::MediaFileWriter: what a media record file writes its output files
// through. The owner deletes a writer through the virtual destructor; the
// writing operations arrive with the media recorders.
#ifndef CORE_VV_MEDIA_FILE_MEDIA_FILE_WRITER_H_
#define CORE_VV_MEDIA_FILE_MEDIA_FILE_WRITER_H_

#include <cstdint>
#include <string>

#include "base/callback.h"

namespace vv {

class MediaFileWriter {
 public:
  // Run with the file's path and status code 3 when a packet cannot be
  // written to it.
  using ErrorCallback =
      base::RepeatingCallback<void(const std::string& path, int32_t status)>;
  // Run once the file has reached its size or duration limit.
  using NewFileCallback = base::RepeatingCallback<void()>;

  virtual ~MediaFileWriter() = default;
};

}  // namespace vv

#endif  // CORE_VV_MEDIA_FILE_MEDIA_FILE_WRITER_H_
