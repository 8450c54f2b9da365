/*
 * Supplies default answers for the optional stream operations and builds whole-buffer and line
 * transfers on the pure virtual Read and Write. ReadAll and WriteAll pass a lambda to TransferAll,
 * which owns the loop and the progress count, so both end by the same rules. ReadLine runs its own
 * loop of one-byte reads. Nothing is stored here between calls.
 */
#include "core/jbase/stream_interface.h"

namespace base {

const void* StreamInterface::GetReadData(size_t* n) {
  if (n)
    *n = 0;
  return nullptr;
}

void StreamInterface::ConsumeReadData(size_t) {}

void* StreamInterface::GetWriteBuffer(size_t* n) {
  if (n)
    *n = 0;
  return nullptr;
}

void StreamInterface::ConsumeWriteBuffer(size_t) {}

bool StreamInterface::SetPosition(size_t) {
  return false;
}

bool StreamInterface::GetPosition(size_t*) const {
  return false;
}

bool StreamInterface::GetSize(size_t*) const {
  return false;
}

bool StreamInterface::GetAvailable(size_t*) const {
  return false;
}

bool StreamInterface::GetWriteRemaining(size_t*) const {
  return false;
}

bool StreamInterface::Flush() {
  return false;
}

bool StreamInterface::ReserveSize(size_t) {
  return true;
}

namespace {

// Repeats |transfer| (offset, remaining, count out) until |n| bytes moved or
// a call answers anything but success; a call that moves nothing ends it as
// the end of the stream.
template <typename Transfer>
StreamResult TransferAll(size_t n, size_t* moved, Transfer transfer) {
  // With |n| zero the loop is skipped, so the answer is success without a call to the stream.
  StreamResult result = SR_SUCCESS;
  size_t done = 0;
  while (done < n) {
    size_t count = 0;
    result = transfer(done, n - done, &count);
    if (result != SR_SUCCESS)
      break;
    if (count == 0) {
      result = SR_EOS;
      break;
    }
    // With |n| 10 and a first call that moves 6, the next call gets offset 6 and 4 remaining.
    done += count;
  }
  // Set on failure too, so the caller learns how much was moved before the stop.
  if (moved)
    *moved = done;
  return result;
}

}  // namespace

StreamResult StreamInterface::ReadAll(void* dst,
                                      size_t n,
                                      size_t* read,
                                      int* error) {
  return TransferAll(n, read, [&](size_t done, size_t left, size_t* count) {
    return Read(static_cast<char*>(dst) + done, left, count, error);
  });
}

StreamResult StreamInterface::WriteAll(const void* data,
                                       size_t n,
                                       size_t* written,
                                       int* error) {
  return TransferAll(n, written, [&](size_t done, size_t left, size_t* count) {
    // Null must stay null: adding the offset would turn an advance-only write into a copy from a
    // bogus address.
    const void* from = data ? static_cast<const char*>(data) + done : nullptr;
    return Write(from, left, count, error);
  });
}

StreamResult StreamInterface::ReadLine(std::string& line) {
  line.clear();
  StreamResult result;
  for (;;) {
    char c;
    size_t count = 0;
    result = Read(&c, 1, &count, nullptr);
    if (result != SR_SUCCESS)
      break;
    if (count == 0) {
      result = SR_EOS;
      break;
    }
    if (c == '\n')
      break;
    line.push_back(c);
  }
  // A last line without a line feed still succeeds; at the end of the stream, the next call
  // answers SR_EOS. A bare line feed gives success with an empty |line|.
  return line.empty() ? result : SR_SUCCESS;
}

}  // namespace base
