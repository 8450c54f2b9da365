#include "base/stringprintf.h"

#include <stdio.h>

#include <vector>

namespace base {

void StringAppendV(std::string* dst, const char* format, va_list ap) {
  char stack_buf[1024];
  va_list ap_copy;
  va_copy(ap_copy, ap);
  int result = vsnprintf(stack_buf, sizeof(stack_buf), format, ap_copy);
  va_end(ap_copy);
  if (result < 0)
    return;  // Encoding error: append nothing.
  if (static_cast<size_t>(result) < sizeof(stack_buf)) {
    dst->append(stack_buf, static_cast<size_t>(result));
    return;
  }
  // vsnprintf told us the exact length; format once more into a heap buffer.
  std::vector<char> heap_buf(static_cast<size_t>(result) + 1);
  va_copy(ap_copy, ap);
  result = vsnprintf(heap_buf.data(), heap_buf.size(), format, ap_copy);
  va_end(ap_copy);
  if (result >= 0 && static_cast<size_t>(result) < heap_buf.size())
    dst->append(heap_buf.data(), static_cast<size_t>(result));
}

std::string StringPrintV(const char* format, va_list ap) {
  std::string result;
  StringAppendV(&result, format, ap);
  return result;
}

std::string StringPrintf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string result;
  StringAppendV(&result, format, ap);
  va_end(ap);
  return result;
}

const std::string& SStringPrintf(std::string* dst, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  dst->clear();
  StringAppendV(dst, format, ap);
  va_end(ap);
  return *dst;
}

void StringAppendF(std::string* dst, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  StringAppendV(dst, format, ap);
  va_end(ap);
}

}  // namespace base
