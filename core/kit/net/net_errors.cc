#include "net/net_errors.h"

#include <errno.h>
#include <netdb.h>
#include <string.h>

#include "base/logging.h"

namespace net {

namespace {

const char* ErrorLabel(int error) {
  switch (error) {
#define NET_ERROR(label, value) \
  case value:                   \
    return #label;
#include "net/net_error_list.h"
#undef NET_ERROR
  }
  return nullptr;
}

struct SystemErrorMapping {
  int os_error;
  Error net_error;
};

// The one table from errno to net errors. Where two errno names share a
// number on Linux (EAGAIN/EWOULDBLOCK, ENOTSUP/EOPNOTSUPP) the first entry
// wins, and both agree anyway.
constexpr SystemErrorMapping kSystemErrors[] = {
    {0, OK},
    {EAGAIN, ERR_IO_PENDING},
    {EWOULDBLOCK, ERR_IO_PENDING},
    // A non-blocking connect that has started; the caller waits for it like
    // for any other pending operation.
    {EINPROGRESS, ERR_IO_PENDING},
    {EACCES, ERR_ACCESS_DENIED},
    {ENETDOWN, ERR_INTERNET_DISCONNECTED},
    {ETIMEDOUT, ERR_TIMED_OUT},
    {ECONNRESET, ERR_CONNECTION_RESET},
    {ENETRESET, ERR_CONNECTION_RESET},  // Keep-alive failure.
    {EPIPE, ERR_CONNECTION_RESET},
    {ECONNABORTED, ERR_CONNECTION_ABORTED},
    {ECONNREFUSED, ERR_CONNECTION_REFUSED},
    {EHOSTUNREACH, ERR_ADDRESS_UNREACHABLE},
    {EHOSTDOWN, ERR_ADDRESS_UNREACHABLE},
    {ENETUNREACH, ERR_ADDRESS_UNREACHABLE},
    {EAFNOSUPPORT, ERR_ADDRESS_UNREACHABLE},
    {EADDRNOTAVAIL, ERR_ADDRESS_INVALID},
    {EMSGSIZE, ERR_MSG_TOO_BIG},
    {ENOTCONN, ERR_SOCKET_NOT_CONNECTED},
    {EISCONN, ERR_SOCKET_IS_CONNECTED},
    {EINVAL, ERR_INVALID_ARGUMENT},
    {EADDRINUSE, ERR_ADDRESS_IN_USE},
    {E2BIG, ERR_INVALID_ARGUMENT},
    {EBADF, ERR_INVALID_HANDLE},
    {ENOTSOCK, ERR_INVALID_HANDLE},
    {EBUSY, ERR_INSUFFICIENT_RESOURCES},
    {ECANCELED, ERR_ABORTED},
    {EDEADLK, ERR_INSUFFICIENT_RESOURCES},
    {EDQUOT, ERR_FILE_NO_SPACE},
    {EEXIST, ERR_FILE_EXISTS},
    {EFAULT, ERR_INVALID_ARGUMENT},
    {EFBIG, ERR_FILE_TOO_BIG},
    {EISDIR, ERR_ACCESS_DENIED},
    {ENAMETOOLONG, ERR_FILE_PATH_TOO_LONG},
    {ENFILE, ERR_INSUFFICIENT_RESOURCES},
    {EMFILE, ERR_INSUFFICIENT_RESOURCES},
    {ENOBUFS, ERR_NO_BUFFER_SPACE},
    {ENODEV, ERR_INVALID_ARGUMENT},
    {ENOENT, ERR_FILE_NOT_FOUND},
    {ENOLCK, ERR_INSUFFICIENT_RESOURCES},
    {ENOMEM, ERR_OUT_OF_MEMORY},
    {ENOSPC, ERR_FILE_NO_SPACE},
    {ENOSYS, ERR_NOT_IMPLEMENTED},
    {ENOTDIR, ERR_FILE_NOT_FOUND},
    {ENOTSUP, ERR_NOT_IMPLEMENTED},
    {EOPNOTSUPP, ERR_NOT_IMPLEMENTED},
    {ENOPROTOOPT, ERR_NOT_IMPLEMENTED},
    {EPROTONOSUPPORT, ERR_NOT_IMPLEMENTED},
    {EPERM, ERR_ACCESS_DENIED},
    {EROFS, ERR_ACCESS_DENIED},
    {ETXTBSY, ERR_ACCESS_DENIED},
    {EUSERS, ERR_INSUFFICIENT_RESOURCES},
};

}  // namespace

std::string ErrorToString(int error) {
  return "net::" + ErrorToShortString(error);
}

std::string ErrorToShortString(int error) {
  if (error == OK)
    return "OK";
  const char* label = ErrorLabel(error);
  return std::string("ERR_") + (label ? label : "<unknown>");
}

bool IsCertificateError(int error) {
  return error <= ERR_CERT_BEGIN && error > ERR_CERT_END;
}

Error MapSystemError(int os_error) {
  for (const SystemErrorMapping& mapping : kSystemErrors) {
    if (mapping.os_error == os_error)
      return mapping.net_error;
  }
  char buffer[128];
  // The GNU strerror_r returns the text, which may or may not be `buffer`.
  const char* text = strerror_r(os_error, buffer, sizeof(buffer));
  LOG(WARNING) << "Unknown error " << text << " (" << os_error
               << ") mapped to net::ERR_FAILED";
  return ERR_FAILED;
}

Error MapAddrinfoError(int gai_error, int os_error) {
  switch (gai_error) {
    case 0:
      return OK;
    case EAI_NONAME:
#if defined(EAI_NODATA) && EAI_NODATA != EAI_NONAME
    case EAI_NODATA:
#endif
      return ERR_NAME_NOT_RESOLVED;
    case EAI_SYSTEM: {
      // A lookup blocks; "pending" or "no error" would both be misleading.
      const Error error = MapSystemError(os_error);
      return error == OK || error == ERR_IO_PENDING ? ERR_NAME_RESOLUTION_FAILED
                                                    : error;
    }
    case EAI_MEMORY:
      return ERR_OUT_OF_MEMORY;
    case EAI_BADFLAGS:
    case EAI_FAMILY:
    case EAI_SOCKTYPE:
    case EAI_SERVICE:
      return ERR_INVALID_ARGUMENT;
  }
  // EAI_AGAIN, EAI_FAIL and anything newer: the lookup itself failed.
  return ERR_NAME_RESOLUTION_FAILED;
}

}  // namespace net
