/*
 * Shows that after the start-up call, writing to a closed peer returns an error the caller can
 * map, with SIGPIPE ignored.
 */
#include "net/winsock_init.h"

#include <errno.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include "net/net_errors.h"

namespace net {
namespace {

TEST(WinsockInitTest, WritingToAClosedPeerIsAnErrorNotADeath) {
  EnsureWinsockInit();
  EnsureWinsockInit();  // Any number of times.
  struct sigaction current;
  // A null new action only reads the current one.
  ASSERT_EQ(0, sigaction(SIGPIPE, nullptr, &current));
  EXPECT_EQ(SIG_IGN, current.sa_handler);

  int fds[2];
  ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, fds));
  close(fds[1]);
  const char byte = 'x';
  EXPECT_EQ(-1, write(fds[0], &byte, 1));
  EXPECT_EQ(ERR_CONNECTION_RESET, MapSystemError(errno));
  close(fds[0]);
}

}  // namespace
}  // namespace net
