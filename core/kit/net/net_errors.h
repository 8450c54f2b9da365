// Network error codes (0 for success, negative for errors), their names, and
// the mapping of operating-system error numbers onto them.
#ifndef NET_NET_ERRORS_H_
#define NET_NET_ERRORS_H_

#include <string>

namespace net {

enum Error {
  // No error.
  OK = 0,

#define NET_ERROR(label, value) ERR_##label = value,
#include "net/net_error_list.h"
#undef NET_ERROR

  // The first certificate error code (certificate errors count down from
  // here to just above ERR_CERT_END).
  ERR_CERT_BEGIN = ERR_CERT_COMMON_NAME_INVALID,
};

// "net::ERR_CONNECTION_REFUSED" for -102, "net::OK" for 0,
// "net::ERR_<unknown>" for a code that is not in the list.
std::string ErrorToString(int error);

// The same without "net::": "ERR_CONNECTION_REFUSED", "OK", "ERR_<unknown>".
std::string ErrorToShortString(int error);

// True for the codes between ERR_CERT_BEGIN and ERR_CERT_END.
bool IsCertificateError(int error);

// Maps an errno value onto a net error: 0 gives OK, EAGAIN/EWOULDBLOCK and
// EINPROGRESS give ERR_IO_PENDING, an unlisted value gives ERR_FAILED (and
// a warning in the log).
Error MapSystemError(int os_error);

// Maps a getaddrinfo() result: 0 gives OK, "no such name" (EAI_NONAME,
// EAI_NODATA) gives ERR_NAME_NOT_RESOLVED, EAI_SYSTEM is mapped through
// MapSystemError(`os_error`, the errno saved right after the call), a bad
// request gives ERR_INVALID_ARGUMENT, and every other failure
// ERR_NAME_RESOLUTION_FAILED.
Error MapAddrinfoError(int gai_error, int os_error);

}  // namespace net

#endif  // NET_NET_ERRORS_H_
