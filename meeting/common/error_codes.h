// The program's own error codes and their symbolic names.
//
// Codes are negative 32-bit values in three ranges: -1 to -1999 are the
// network library's codes (net::Error), -2000 to -9999 the conference
// servers' codes and -10000 and below the cloud platform's codes.
#ifndef MEETING_COMMON_ERROR_CODES_H_
#define MEETING_COMMON_ERROR_CODES_H_

#include <stdint.h>

#include <string>

namespace common {

enum ErrorCode : int32_t {
  OK = 0,
#define ERROR_CODE(name, code, text) name = code,
#define ERROR_CODE_NO_TEXT(name, code) name = code,
#include "meeting/common/error_code_list.h"
#undef ERROR_CODE_NO_TEXT
#undef ERROR_CODE
};

// The first and last code of the network library's range.
constexpr int32_t kFirstNetErrorCode = -1;
constexpr int32_t kLastNetErrorCode = -1999;

// True for -1 to -1999, the codes named by the network library.
bool IsNetErrorCode(int32_t code);

// "OK" for 0; the network library's short name for -1 to -1999
// ("ERR_CONNECTION_REFUSED"); otherwise "ERR_" and the code's name, or
// "ERR_<unknown>" for a code without one.
std::string GetErrorName(int32_t code);

// The name with its origin: "net::" and the network library's short name for
// -1 to -1999, "global::" and GetErrorName() for every other code.
std::string GetQualifiedErrorName(int32_t code);

// The English source text of a code (nullptr when it has none): the six
// network codes with a text of their own and the listed own codes.
const char* GetErrorSourceText(int32_t code);

}  // namespace common

#endif  // MEETING_COMMON_ERROR_CODES_H_
