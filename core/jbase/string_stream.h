// A byte stream that reads from a constant std::string or appends to a
// modifiable one. Writes always append at the string's end, whatever the
// position, so framed objects (which seek back to patch their length) are not
// written to a string stream.
#ifndef CORE_JBASE_STRING_STREAM_H_
#define CORE_JBASE_STRING_STREAM_H_

#include <cstddef>
#include <string>

#include "core/jbase/byte_stream.h"

namespace base {

class StringStream : public ByteStream {
 public:
  // Read-only over the string's characters.
  explicit StringStream(const std::string& text);
  // Writable; appends to |text|, which must outlive the stream.
  explicit StringStream(std::string* text);
  ~StringStream() override;

  StreamResult Write(const void* data,
                     size_t n,
                     size_t* written,
                     int* error) override;
  // Always true for sizes a 32-bit stream can hold.
  bool ReserveSize(size_t n) override;

 private:
  // The string's storage moves when it grows.
  void RefreshBuffer();

  std::string* string_ = nullptr;
};

}  // namespace base

#endif  // CORE_JBASE_STRING_STREAM_H_
