// Address literals for tests.
#ifndef NET_TESTS_SUPPORT_PARSE_IP_H_
#define NET_TESTS_SUPPORT_PARSE_IP_H_

#include "net/ip_address.h"

namespace net {
namespace test {

// The address `text` names; a failed parse fails the test.
IPAddress ParseIP(const char* text);

}  // namespace test
}  // namespace net

#endif  // NET_TESTS_SUPPORT_PARSE_IP_H_
