/*
 * Moves the process into a new network namespace, going through a user namespace when the direct
 * way is refused, then brings up loopback, which starts out down there.
 */
#include "core/kit/net/tests/support/own_network.h"

#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace net {
namespace test {
namespace {

void WriteFile(const char* path, const std::string& text) {
  FILE* file = fopen(path, "w");
  if (!file)
    return;
  fputs(text.c_str(), file);
  fclose(file);
}

}  // namespace

bool EnterOwnNetwork() {
  if (unshare(CLONE_NEWNET) != 0) {
    // Read before unshare, because an unmapped user namespace no longer shows the real ids.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
      return false;
    // The kernel refuses an unprivileged gid_map write until setgroups is denied.
    WriteFile("/proc/self/setgroups", "deny");
    // Maps root inside to the caller outside: "0 1000 1" for uid 1000.
    WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
    WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
  }
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  ifreq request{};
  std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
  bool up = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
  request.ifr_flags |= IFF_UP | IFF_RUNNING;
  up = up && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
  close(fd);
  return up;
}

void EnterOwnNetworkOrExit() {
  if (EnterOwnNetwork())
    return;
  fprintf(stderr,
          "no network namespace of its own: run as root, or where user "
          "namespaces are allowed\n");
  exit(1);
}

}  // namespace test
}  // namespace net
