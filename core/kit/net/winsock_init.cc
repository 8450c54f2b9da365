/*
 * Ignores SIGPIPE for the whole process, once even under concurrent calls.
 */
#include "net/winsock_init.h"

#include <signal.h>

#include <mutex>

namespace net {

void EnsureWinsockInit() {
  static std::once_flag once;
  std::call_once(once, [] { signal(SIGPIPE, SIG_IGN); });
}

}  // namespace net
