/*
 * Appends recorded whiteboard objects to a file, each behind a 4-byte length, and reads such a
 * file back. The first failed write or oversized object sets a lasting flag, after which
 * RecordData drops everything yet still returns 0, so a caller learns of trouble only from
 * failed(). Writer and reader share one size limit, so the reader accepts any object the writer
 * let through.
 */
#include "tests/integration/whiteboard_record_file.h"

#include <sys/stat.h>

#include <utility>

namespace integration {

namespace {

// Lowest byte first whatever the host's order: 300 (0x12C) becomes 2C 01 00 00.
void PutLength(uint32_t n, uint8_t out[4]) {
  for (int i = 0; i < 4; ++i)
    out[i] = static_cast<uint8_t>(n >> (8 * i));
}

}  // namespace

scoped_refptr<WhiteboardRecordFile> WhiteboardRecordFile::Create(
    const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file)
    return nullptr;
  return base::WrapRefCounted(new WhiteboardRecordFile(file));
}

WhiteboardRecordFile::WhiteboardRecordFile(FILE* file) : file_(file) {}

WhiteboardRecordFile::~WhiteboardRecordFile() {
  Close();
}

int WhiteboardRecordFile::AddSession(int32_t /*kind*/,
                                     int32_t /*sub_kind*/,
                                     const std::string& /*first_name*/,
                                     const std::string& /*second_name*/,
                                     int32_t* session_id) {
  std::lock_guard<std::mutex> hold(lock_);
  if (session_id)
    *session_id = nextSession_;
  // Ids run from 0 to 65534: after 65534 comes 65535 % 65535 = 0, so 65535 is never given out.
  nextSession_ = (nextSession_ + 1) % 65535;
  return 0;
}

int WhiteboardRecordFile::RemoveSession(int32_t /*session_id*/) {
  return 0;
}

int WhiteboardRecordFile::RecordData(
    int32_t /*session_id*/,
    std::vector<scoped_refptr<base::RefCountedMemory>> buffers,
    bool /*key*/) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!file_ || failed_)
    return 0;
  uint64_t total = 0;
  for (const auto& buffer : buffers)
    total += buffer ? buffer->size() : 0;
  // Tested before any byte is written, so a refused object leaves no partial record, and the
  // narrowing to 32 bits below loses nothing.
  if (total > kMaxRecordObject) {
    failed_ = true;
    return 0;
  }
  uint8_t length[4];
  PutLength(static_cast<uint32_t>(total), length);
  bool ok = std::fwrite(length, 1, 4, file_) == 4;
  for (const auto& buffer : buffers) {
    if (ok && buffer && buffer->size() > 0)
      ok = std::fwrite(buffer->front(), 1, buffer->size(), file_) ==
           buffer->size();
  }
  // Each object reaches the file as it comes.
  ok = ok && std::fflush(file_) == 0;
  if (!ok)
    failed_ = true;
  else
    ++objects_;
  return 0;
}

void WhiteboardRecordFile::Close() {
  std::lock_guard<std::mutex> hold(lock_);
  // fclose writes out what is still buffered, so it can fail too. The null set afterwards makes a
  // second Close, such as the destructor's, do nothing.
  if (file_ && std::fclose(file_) != 0)
    failed_ = true;
  file_ = nullptr;
}

size_t WhiteboardRecordFile::objects() const {
  std::lock_guard<std::mutex> hold(lock_);
  return objects_;
}

bool WhiteboardRecordFile::failed() const {
  std::lock_guard<std::mutex> hold(lock_);
  return failed_;
}

std::optional<std::vector<std::vector<uint8_t>>> ReadWhiteboardRecordFile(
    const std::string& path,
    std::string* error) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    *error = "cannot open " + path;
    return std::nullopt;
  }
  // A device or a pipe could go on for ever.
  struct stat info;
  if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size > kMaxRecordFile) {
    std::fclose(file);
    *error = path + " is not a record file of at most " +
             std::to_string(kMaxRecordFile) + " bytes";
    return std::nullopt;
  }
  std::vector<std::vector<uint8_t>> objects;
  for (;;) {
    uint8_t head[4];
    const size_t got = std::fread(head, 1, 4, file);
    if (got == 0)
      break;
    if (got != 4) {
      *error = "a record object's length is cut short";
      break;
    }
    // Each byte is widened before its shift; as a plain int, a top byte of 128 or more would
    // overflow at << 24.
    const uint32_t length = uint32_t{head[0]} | uint32_t{head[1]} << 8 |
                            uint32_t{head[2]} << 16 | uint32_t{head[3]} << 24;
    // Checked before the allocation, so a damaged length cannot ask for up to 4 GiB.
    if (length > kMaxRecordObject) {
      *error = "a record object above " + std::to_string(kMaxRecordObject) +
               " bytes";
      break;
    }
    std::vector<uint8_t> object(length);
    if (length > 0 && std::fread(object.data(), 1, length, file) != length) {
      *error = "a record object is cut short";
      break;
    }
    objects.push_back(std::move(object));
  }
  std::fclose(file);
  // The text doubles as the failure flag, so `error` must be empty on entry. Objects read before a
  // failure are discarded.
  if (!error->empty())
    return std::nullopt;
  return objects;
}

}  // namespace integration
