// printf-style formatting into std::string.
#ifndef BASE_STRINGPRINTF_H_
#define BASE_STRINGPRINTF_H_

#include <stdarg.h>

#include <string>

#define BRV_PRINTF_FORMAT(format_param, dots_param) \
  __attribute__((format(printf, format_param, dots_param)))

namespace base {

std::string StringPrintf(const char* format, ...) BRV_PRINTF_FORMAT(1, 2);
std::string StringPrintV(const char* format, va_list ap)
    __attribute__((format(printf, 1, 0)));
// Replaces the contents of `dst`; returns it.
const std::string& SStringPrintf(std::string* dst, const char* format, ...)
    BRV_PRINTF_FORMAT(2, 3);
void StringAppendF(std::string* dst, const char* format, ...)
    BRV_PRINTF_FORMAT(2, 3);
void StringAppendV(std::string* dst, const char* format, va_list ap)
    __attribute__((format(printf, 2, 0)));

}  // namespace base

#endif  // BASE_STRINGPRINTF_H_
