#include "core/jbase/file_stream.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>

namespace base {
namespace {

// Zero bytes appended per write when a data-less write extends the file.
constexpr size_t kZeroChunk = 1024;

int ClampToInt(size_t n) {
  return static_cast<int>(std::min<size_t>(n, INT_MAX));
}

}  // namespace

FileStream::FileStream() {
  // Every transfer goes through the file, never through a memory block.
  DisableDirectRead();
  DisableDirectWrite();
}

FileStream::~FileStream() {
  FileStream::Close();
}

StreamState FileStream::GetState() const {
  return file_ ? SS_OPEN : SS_CLOSED;
}

StreamResult FileStream::Read(void* dst, size_t n, size_t* read, int* error) {
  if (!file_)
    return SR_EOS;
  const int count =
      file_->ReadAtCurrentPos(static_cast<char*>(dst), ClampToInt(n));
  if (count < 0) {
    if (error)
      *error = errno;
    return SR_ERROR;
  }
  if (count == 0 && n != 0)
    return SR_EOS;
  if (read)
    *read = static_cast<size_t>(count);
  return SR_SUCCESS;
}

StreamResult FileStream::Write(const void* data,
                               size_t n,
                               size_t* written,
                               int* error) {
  if (!file_)
    return SR_EOS;
  if (read_only() && data)
    return SR_ERROR;
  n = static_cast<size_t>(ClampToInt(n));
  int64_t count = 0;
  bool failed = false;
  if (data) {
    count = file_->WriteAtCurrentPos(static_cast<const char*>(data),
                                     static_cast<int>(n));
    failed = count < 0;
  } else if (read_only()) {
    count = file_->Seek(File::FROM_CURRENT, static_cast<int64_t>(n)) >= 0
                ? static_cast<int64_t>(n)
                : 0;
  } else {
    const int64_t current = file_->Seek(File::FROM_CURRENT, 0);
    const int64_t length = file_->GetLength();
    if (current < 0 || length < 0) {
      failed = true;
    } else {
      // Past the end of the file the whole length is a seek: the gap reads
      // as zero bytes once something is written behind it.
      const int64_t inside = current > length
                                 ? static_cast<int64_t>(n)
                                 : std::min<int64_t>(length - current, n);
      if (inside > 0 && file_->Seek(File::FROM_CURRENT, inside) < 0)
        failed = true;
      else
        count = inside;
      static const char kZeros[kZeroChunk] = {};
      while (!failed && count < static_cast<int64_t>(n)) {
        const int chunk = static_cast<int>(
            std::min<int64_t>(static_cast<int64_t>(n) - count, kZeroChunk));
        const int done = file_->WriteAtCurrentPos(kZeros, chunk);
        if (done <= 0)
          failed = true;
        else
          count += done;
      }
    }
  }
  if (failed || (count == 0 && n != 0)) {
    if (error)
      *error = errno;
    return SR_ERROR;
  }
  if (written)
    *written = static_cast<size_t>(count);
  return SR_SUCCESS;
}

void FileStream::Close() {
  if (!file_)
    return;
  CloseFile();
  file_.reset();
}

bool FileStream::SetPosition(size_t pos) {
  return file_ && file_->Seek(File::FROM_BEGIN, static_cast<int64_t>(pos)) >= 0;
}

bool FileStream::GetPosition(size_t* pos) const {
  if (!file_)
    return false;
  const int64_t current = file_->Seek(File::FROM_CURRENT, 0);
  if (current < 0)
    return false;
  if (pos)
    *pos = static_cast<uint32_t>(current);
  return true;
}

bool FileStream::GetSize(size_t* n) const {
  if (!file_)
    return false;
  const int64_t length = file_->GetLength();
  if (length < 0)
    return false;
  if (n)
    *n = static_cast<uint32_t>(length);
  return true;
}

bool FileStream::GetAvailable(size_t* n) const {
  size_t size = 0;
  size_t pos = 0;
  if (!GetSize(&size) || !GetPosition(&pos))
    return false;
  if (n)
    *n = size > pos ? size - pos : 0;
  return true;
}

bool FileStream::Flush() {
  return file_ && file_->Flush();
}

bool FileStream::ReserveSize(size_t) {
  return true;
}

bool FileStream::Open(const FilePath& path, int flags) {
  Close();
  set_read_only(!(flags & (File::FLAG_WRITE | File::FLAG_APPEND |
                           File::FLAG_EXCLUSIVE_WRITE)));
  auto file = std::make_unique<File>(path, static_cast<uint32_t>(flags));
  if (!file->IsValid())
    return false;
  file_ = std::move(file);
  return true;
}

void FileStream::CloseFile() {
  if (file_)
    file_->Close();
}

}  // namespace base
