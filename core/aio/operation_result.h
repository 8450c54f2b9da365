#ifndef CORE_AIO_OPERATION_RESULT_H_
#define CORE_AIO_OPERATION_RESULT_H_

#include "net/net_errors.h"

namespace aio {

// True when an operation was taken: it completed at once or completes later.
inline bool Accepted(int result) {
  return result == net::OK || result == net::ERR_IO_PENDING;
}

}  // namespace aio

#endif  // CORE_AIO_OPERATION_RESULT_H_
