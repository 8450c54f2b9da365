#include "core/jbase/circular_file_stream.h"

#include <algorithm>

#include "base/file.h"

namespace base {

CircularFileStream::CircularFileStream(size_t max_write_size)
    : max_write_size_(static_cast<uint32_t>(max_write_size)),
      marked_position_(static_cast<uint32_t>(max_write_size) / 2) {}

CircularFileStream::~CircularFileStream() = default;

void CircularFileStream::MoveTo(uint32_t pos) {
  stream_position_ = pos;
  SetPosition(pos);
}

bool CircularFileStream::Open(const FilePath& path, int flags) {
  if (!FileStream::Open(path, flags))
    return false;
  if (!(flags & (File::FLAG_READ | File::FLAG_EXCLUSIVE_READ)))
    return true;
  size_t size = 0;
  GetSize(&size);
  if (size == stream_position_) {
    read_segment_ = kLatest;
    bytes_left_ = static_cast<uint32_t>(size);
  } else {
    read_segment_ = kEarliest;
    bytes_left_ = marked_position_;
    last_write_position_ = stream_position_;
  }
  MoveTo(0);
  return true;
}

StreamResult CircularFileStream::Read(void* dst,
                                      size_t n,
                                      size_t* read,
                                      int* error) {
  // Empty segments are passed over at once, so that a read never reports
  // nothing while a later segment still holds data.
  while (bytes_left_ == 0) {
    if (read_segment_ == kEarliest) {
      read_segment_ = kMiddle;
      MoveTo(last_write_position_);
      size_t size = 0;
      GetSize(&size);
      bytes_left_ = size > stream_position_ ? size - stream_position_ : 0;
    } else if (read_segment_ == kMiddle) {
      read_segment_ = kLatest;
      MoveTo(marked_position_);
      bytes_left_ = last_write_position_ > marked_position_
                        ? last_write_position_ - marked_position_
                        : 0;
    } else {
      return SR_EOS;
    }
  }
  size_t count = 0;
  StreamResult result =
      FileStream::Read(dst, std::min<size_t>(n, bytes_left_), &count, error);
  if (result == SR_SUCCESS) {
    bytes_left_ -= static_cast<uint32_t>(count);
    stream_position_ += static_cast<uint32_t>(count);
    if (read)
      *read = count;
  }
  return result;
}

StreamResult CircularFileStream::Write(const void* data,
                                       size_t n,
                                       size_t* written,
                                       int* error) {
  if (read_only() && data)
    return SR_ERROR;
  if (stream_position_ >= max_write_size_)
    MoveTo(marked_position_);
  const size_t room = max_write_size_ > stream_position_
                          ? max_write_size_ - stream_position_
                          : 0;
  size_t count = 0;
  StreamResult result =
      FileStream::Write(data, std::min(n, room), &count, error);
  if (result == SR_SUCCESS) {
    stream_position_ += static_cast<uint32_t>(count);
    if (written)
      *written = count;
  }
  return result;
}

}  // namespace base
