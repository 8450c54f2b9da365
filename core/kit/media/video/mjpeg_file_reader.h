// Reads the pictures of a Motion-JPEG file (JPEG pictures one after
// another, as `ffmpeg -f mjpeg` writes them) in a loop: each picture is
// found by walking its markers from its start-of-image to its end-of-image
// (segment lengths skipped, so a thumbnail inside a header segment does not
// end it) and decoded to I420 with libjpeg-turbo. Pictures that do not
// decode, or not at the file's size, are skipped. The file's size is that
// of its first picture that decodes, at most kMaxSide a side.
//
// A hostile file costs bounded work: a search for the next picture gives up
// after kMaxGap bytes without one (the rest of the file counts as its end,
// so a hole in it is never walked), and a start or a frame gives up after
// kMaxFailedDecodes pictures whose header read and whose data did not.
//
// One thread at a time.
#ifndef MEDIA_VIDEO_MJPEG_FILE_READER_H_
#define MEDIA_VIDEO_MJPEG_FILE_READER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/file_path.h"
#include "base/memory_mapped_file.h"
#include "gfx/size.h"

namespace media {

class MjpegFileReader {
 public:
  static constexpr int kMaxSide = 8192;
  static constexpr size_t kMaxGap = size_t{16} << 20;
  static constexpr int kMaxFailedDecodes = 8;

  MjpegFileReader();
  MjpegFileReader(const MjpegFileReader&) = delete;
  MjpegFileReader& operator=(const MjpegFileReader&) = delete;
  ~MjpegFileReader();

  // Maps the file and finds its first decodable picture. False (and no
  // size) for a file that cannot be mapped or has no such picture.
  bool Open(const base::FilePath& path);
  gfx::Size size() const { return size_; }

  // The next picture that decodes at size(), as packed I420 (Y, then U,
  // then V, strides the width and half of it rounded up), going back to
  // the first picture after the last. False when a whole pass over the
  // file found none, or kMaxFailedDecodes pictures of this size in a row
  // did not decode.
  bool ReadNext(std::vector<uint8_t>* i420);

 private:
  // The picture starting at or after `from`, within kMaxGap of it: its
  // offset and length.
  bool FindPicture(size_t from, size_t* start, size_t* length) const;
  bool Decode(size_t start, size_t length, uint8_t* i420) const;

  base::MemoryMappedFile file_;
  gfx::Size size_;
  size_t cursor_ = 0;
};

}  // namespace media

#endif  // MEDIA_VIDEO_MJPEG_FILE_READER_H_
