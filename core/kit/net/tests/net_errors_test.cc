/*
 * Checks the network error codes: their numeric values, their names as text, the range of
 * certificate errors, and the mapping from errno and getaddrinfo() results. Each mapping is a
 * table of inputs and expected codes, with SCOPED_TRACE reporting the input of a failing row.
 * Success maps to OK throughout, and a system error the mapping does not know becomes ERR_FAILED,
 * so a failure cannot pass for success.
 */
#include "net/net_errors.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <netdb.h>

namespace net {
namespace {

TEST(NetErrorsTest, CodesTheEngineUsesHaveTheirNumbers) {
  struct Case {
    int code;
    int number;
    const char* short_name;
  };
  // The numbers are written out so that renumbering a constant fails here, even though code using
  // the symbolic names would still compile. The gaps in the sequence are part of the numbering,
  // for example -5 is followed by -7.
  const Case cases[] = {
      {OK, 0, "OK"},
      {ERR_IO_PENDING, -1, "ERR_IO_PENDING"},
      {ERR_FAILED, -2, "ERR_FAILED"},
      {ERR_ABORTED, -3, "ERR_ABORTED"},
      {ERR_INVALID_ARGUMENT, -4, "ERR_INVALID_ARGUMENT"},
      {ERR_INVALID_HANDLE, -5, "ERR_INVALID_HANDLE"},
      {ERR_TIMED_OUT, -7, "ERR_TIMED_OUT"},
      {ERR_UNEXPECTED, -9, "ERR_UNEXPECTED"},
      {ERR_ACCESS_DENIED, -10, "ERR_ACCESS_DENIED"},
      {ERR_SOCKET_NOT_CONNECTED, -15, "ERR_SOCKET_NOT_CONNECTED"},
      {ERR_NETWORK_CHANGED, -21, "ERR_NETWORK_CHANGED"},
      {ERR_SOCKET_IS_CONNECTED, -23, "ERR_SOCKET_IS_CONNECTED"},
      {ERR_CONNECTION_CLOSED, -100, "ERR_CONNECTION_CLOSED"},
      {ERR_CONNECTION_RESET, -101, "ERR_CONNECTION_RESET"},
      {ERR_CONNECTION_REFUSED, -102, "ERR_CONNECTION_REFUSED"},
      {ERR_CONNECTION_ABORTED, -103, "ERR_CONNECTION_ABORTED"},
      {ERR_CONNECTION_FAILED, -104, "ERR_CONNECTION_FAILED"},
      {ERR_NAME_NOT_RESOLVED, -105, "ERR_NAME_NOT_RESOLVED"},
      {ERR_INTERNET_DISCONNECTED, -106, "ERR_INTERNET_DISCONNECTED"},
      {ERR_ADDRESS_INVALID, -108, "ERR_ADDRESS_INVALID"},
      {ERR_ADDRESS_UNREACHABLE, -109, "ERR_ADDRESS_UNREACHABLE"},
      {ERR_CONNECTION_TIMED_OUT, -118, "ERR_CONNECTION_TIMED_OUT"},
      {ERR_SOCKS_CONNECTION_FAILED, -120, "ERR_SOCKS_CONNECTION_FAILED"},
      {ERR_NAME_RESOLUTION_FAILED, -137, "ERR_NAME_RESOLUTION_FAILED"},
      {ERR_NETWORK_ACCESS_DENIED, -138, "ERR_NETWORK_ACCESS_DENIED"},
      {ERR_MSG_TOO_BIG, -142, "ERR_MSG_TOO_BIG"},
      {ERR_ADDRESS_IN_USE, -147, "ERR_ADDRESS_IN_USE"},
      {ERR_NO_BUFFER_SPACE, -176, "ERR_NO_BUFFER_SPACE"},
      {ERR_CERT_COMMON_NAME_INVALID, -200, "ERR_CERT_COMMON_NAME_INVALID"},
      {ERR_INVALID_RESPONSE, -320, "ERR_INVALID_RESPONSE"},
      {ERR_CACHE_MISS, -400, "ERR_CACHE_MISS"},
      {ERR_DNS_TIMED_OUT, -803, "ERR_DNS_TIMED_OUT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.short_name);
    EXPECT_EQ(c.number, c.code);
    EXPECT_EQ(c.short_name, ErrorToShortString(c.code));
    // The long form is the short name with "net::" in front, so -7 gives "net::ERR_TIMED_OUT". The
    // same holds for unknown codes.
    EXPECT_EQ(std::string("net::") + c.short_name, ErrorToString(c.code));
  }
}

TEST(NetErrorsTest, UnknownCodes) {
  // The samples include positive numbers and negative ones with no name; these get a placeholder
  // text and not an empty string.
  for (int code : {-1999, -999, -128, -10053, 1, 42}) {
    SCOPED_TRACE(code);
    EXPECT_EQ("ERR_<unknown>", ErrorToShortString(code));
    EXPECT_EQ("net::ERR_<unknown>", ErrorToString(code));
  }
}

TEST(NetErrorsTest, CertificateErrors) {
  EXPECT_TRUE(IsCertificateError(ERR_CERT_COMMON_NAME_INVALID));
  EXPECT_TRUE(IsCertificateError(ERR_CERT_SYMANTEC_LEGACY));
  // ERR_CERT_END is an exclusive bound: it closes the certificate range but is not itself a
  // certificate error.
  EXPECT_FALSE(IsCertificateError(ERR_CERT_END));
  EXPECT_FALSE(IsCertificateError(ERR_CONNECTION_RESET));
  EXPECT_FALSE(IsCertificateError(OK));
}

TEST(NetErrorsTest, MapSystemError) {
  struct Case {
    int os_error;
    Error expected;
  };
  // Several errno values share one result, so the mapping cannot be reversed: EPIPE, ECONNRESET
  // and ENETRESET all become ERR_CONNECTION_RESET. EAGAIN, EWOULDBLOCK and EINPROGRESS mean that a
  // non-blocking call has not finished, so they become ERR_IO_PENDING and not a failure. On Linux
  // EAGAIN and EWOULDBLOCK are the same number, so a switch in the mapping could not list both as
  // cases.
  const Case cases[] = {
      {0, OK},
      {EAGAIN, ERR_IO_PENDING},
      {EWOULDBLOCK, ERR_IO_PENDING},
      {EINPROGRESS, ERR_IO_PENDING},
      {EACCES, ERR_ACCESS_DENIED},
      {EPERM, ERR_ACCESS_DENIED},
      {ENETDOWN, ERR_INTERNET_DISCONNECTED},
      {ETIMEDOUT, ERR_TIMED_OUT},
      {ECONNRESET, ERR_CONNECTION_RESET},
      {ENETRESET, ERR_CONNECTION_RESET},
      {EPIPE, ERR_CONNECTION_RESET},
      {ECONNABORTED, ERR_CONNECTION_ABORTED},
      {ECONNREFUSED, ERR_CONNECTION_REFUSED},
      {EHOSTUNREACH, ERR_ADDRESS_UNREACHABLE},
      {ENETUNREACH, ERR_ADDRESS_UNREACHABLE},
      {EHOSTDOWN, ERR_ADDRESS_UNREACHABLE},
      {EAFNOSUPPORT, ERR_ADDRESS_UNREACHABLE},
      {EADDRNOTAVAIL, ERR_ADDRESS_INVALID},
      {EADDRINUSE, ERR_ADDRESS_IN_USE},
      {EMSGSIZE, ERR_MSG_TOO_BIG},
      {ENOTCONN, ERR_SOCKET_NOT_CONNECTED},
      {EISCONN, ERR_SOCKET_IS_CONNECTED},
      {EINVAL, ERR_INVALID_ARGUMENT},
      {EBADF, ERR_INVALID_HANDLE},
      {ENOTSOCK, ERR_INVALID_HANDLE},
      {ECANCELED, ERR_ABORTED},
      {EMFILE, ERR_INSUFFICIENT_RESOURCES},
      {ENOBUFS, ERR_NO_BUFFER_SPACE},
      {ENOMEM, ERR_OUT_OF_MEMORY},
      {ENOENT, ERR_FILE_NOT_FOUND},
      {EEXIST, ERR_FILE_EXISTS},
      {ENOSPC, ERR_FILE_NO_SPACE},
      {ENAMETOOLONG, ERR_FILE_PATH_TOO_LONG},
      {EFBIG, ERR_FILE_TOO_BIG},
      {EOPNOTSUPP, ERR_NOT_IMPLEMENTED},
      {ENOPROTOOPT, ERR_NOT_IMPLEMENTED},
      // Not in the table.
      {EDOM, ERR_FAILED},
      {ECHILD, ERR_FAILED},
      {-1, ERR_FAILED},
      {99999, ERR_FAILED},
  };
  for (const Case& c : cases) {
    // The trace shows the raw errno number, not its name, so a failing row has to be found by that
    // value.
    SCOPED_TRACE(c.os_error);
    EXPECT_EQ(c.expected, MapSystemError(c.os_error));
  }
}

TEST(NetErrorsTest, MapAddrinfoError) {
  struct Case {
    int gai_error;
    int os_error;
    Error expected;
  };
  // The second value matters for EAI_SYSTEM, which says that the cause is in errno: with EMFILE
  // the result is the one MapSystemError() gives. For errno 0 or EAGAIN that function would return
  // OK or ERR_IO_PENDING, which would make a failed lookup look successful or still running, so
  // ERR_NAME_RESOLUTION_FAILED is expected instead. Names that do not exist (EAI_NONAME,
  // EAI_NODATA) are kept apart from resolver trouble (EAI_AGAIN, EAI_FAIL).
  const Case cases[] = {
      {0, 0, OK},
      {EAI_NONAME, 0, ERR_NAME_NOT_RESOLVED},
      {EAI_NODATA, 0, ERR_NAME_NOT_RESOLVED},
      {EAI_AGAIN, 0, ERR_NAME_RESOLUTION_FAILED},
      {EAI_FAIL, 0, ERR_NAME_RESOLUTION_FAILED},
      {EAI_MEMORY, 0, ERR_OUT_OF_MEMORY},
      {EAI_FAMILY, 0, ERR_INVALID_ARGUMENT},
      {EAI_SERVICE, 0, ERR_INVALID_ARGUMENT},
      {EAI_BADFLAGS, 0, ERR_INVALID_ARGUMENT},
      {EAI_SYSTEM, EMFILE, ERR_INSUFFICIENT_RESOURCES},
      {EAI_SYSTEM, 0, ERR_NAME_RESOLUTION_FAILED},
      {EAI_SYSTEM, EAGAIN, ERR_NAME_RESOLUTION_FAILED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gai_error);
    EXPECT_EQ(c.expected, MapAddrinfoError(c.gai_error, c.os_error));
  }
}

TEST(NetErrorsTest, RealLookupFailureMapsToNotResolved) {
  addrinfo hints = {};
  // With this flag getaddrinfo() only parses the text, so the failure comes at once and does not
  // depend on a network or DNS server.
  hints.ai_flags = AI_NUMERICHOST;
  addrinfo* result = nullptr;
  const int rv = getaddrinfo("not an address", nullptr, &hints, &result);
  // On failure no result list is handed over, so there is nothing to free.
  ASSERT_NE(0, rv);
  EXPECT_EQ(ERR_NAME_NOT_RESOLVED, MapAddrinfoError(rv, errno));
}

}  // namespace
}  // namespace net
