#include "core/vv/media_file/ffmpeg_media_file_writer.h"

#include <utility>

namespace vv {

FFMpegMediaFileWriter::FFMpegMediaFileWriter(ErrorCallback error_callback,
                                             NewFileCallback new_file_callback)
    : error_callback_(std::move(error_callback)),
      new_file_callback_(std::move(new_file_callback)) {}

FFMpegMediaFileWriter::~FFMpegMediaFileWriter() = default;

}  // namespace vv
