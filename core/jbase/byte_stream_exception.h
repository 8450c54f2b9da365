// The error object of every failing byte-stream operation. It is thrown as a
// pointer allocated with new; whoever catches it deletes it.
#ifndef CORE_JBASE_BYTE_STREAM_EXCEPTION_H_
#define CORE_JBASE_BYTE_STREAM_EXCEPTION_H_

#include <cstdint>
#include <string>

#include "core/jbase/byte_stream.h"

namespace base {

class ByteStream::Exception {
 public:
  Exception();
  // A null |operation| gives an empty one; the detail stays empty.
  Exception(int32_t code, const char* operation);
  Exception(int32_t code, const char* operation, const char* format, ...)
      __attribute__((format(printf, 4, 5)));
  // Code 0.
  Exception(const char* operation, const char* format, ...)
      __attribute__((format(printf, 3, 4)));
  Exception(const Exception&) = default;
  Exception& operator=(const Exception&) = default;
  ~Exception();

  int32_t code() const { return code_; }
  const std::string& operation() const { return operation_; }
  const std::string& detail() const { return detail_; }

  // "ByteStreamExcept: " + operation [+ ": " + detail] [+ ": " + code].
  std::string ToString() const;

 private:
  int32_t code_ = 0;
  std::string operation_;
  std::string detail_;
};

}  // namespace base

#endif  // CORE_JBASE_BYTE_STREAM_EXCEPTION_H_
