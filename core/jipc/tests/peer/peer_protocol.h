// Message types between the channel tests and their peer process.
#ifndef CORE_JIPC_TESTS_PEER_PEER_PROTOCOL_H_
#define CORE_JIPC_TESTS_PEER_PEER_PROTOCOL_H_

#include <stdint.h>

namespace jipc {
namespace test {

constexpr uint32_t kGreeting = 7u << 16;
constexpr uint32_t kEcho = (8u << 16) | 1;
constexpr uint32_t kEchoReply = (8u << 16) | 2;
constexpr uint32_t kQuit = 9u << 16;
constexpr uint32_t kQuitReply = (9u << 16) | 1;

}  // namespace test
}  // namespace jipc

#endif  // CORE_JIPC_TESTS_PEER_PEER_PROTOCOL_H_
