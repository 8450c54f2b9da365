// vv::FFMpegMediaFileWriter: the program's one media file writer (mp4 and
// flv through FFmpeg). Made with its error and new-file callbacks, which it
// keeps for its lifetime; construction reports no failure. So far only its
// construction is here: the muxing arrives with the media recorders.
//
// Lives on the thread of the record file that owns it.
#ifndef CORE_VV_MEDIA_FILE_FFMPEG_MEDIA_FILE_WRITER_H_
#define CORE_VV_MEDIA_FILE_FFMPEG_MEDIA_FILE_WRITER_H_

#include "core/vv/media_file/media_file_writer.h"

namespace vv {

class FFMpegMediaFileWriter : public MediaFileWriter {
 public:
  FFMpegMediaFileWriter(ErrorCallback error_callback,
                        NewFileCallback new_file_callback);
  FFMpegMediaFileWriter(const FFMpegMediaFileWriter&) = delete;
  FFMpegMediaFileWriter& operator=(const FFMpegMediaFileWriter&) = delete;
  ~FFMpegMediaFileWriter() override;

  const ErrorCallback& error_callback() const { return error_callback_; }
  const NewFileCallback& new_file_callback() const {
    return new_file_callback_;
  }

 private:
  const ErrorCallback error_callback_;
  const NewFileCallback new_file_callback_;
};

}  // namespace vv

#endif  // CORE_VV_MEDIA_FILE_FFMPEG_MEDIA_FILE_WRITER_H_
