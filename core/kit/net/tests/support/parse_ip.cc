/*
 * Turns an address literal into an IPAddress, recording a failure for bad text without stopping.
 */
#include "net/tests/support/parse_ip.h"

#include <gtest/gtest.h>

namespace net {
namespace test {

IPAddress ParseIP(const char* text) {
  IPAddress address;
  EXPECT_TRUE(address.AssignFromIPLiteral(text)) << text;
  return address;
}

}  // namespace test
}  // namespace net
