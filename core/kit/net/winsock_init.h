// The once-per-process socket start-up the engine asks for before it makes
// its first socket.
#ifndef NET_WINSOCK_INIT_H_
#define NET_WINSOCK_INIT_H_

namespace net {

// Safe to call from any thread, any number of times. On Linux the socket
// library needs no start-up; what it does need is that writing to a socket
// whose peer has gone reports EPIPE instead of killing the process with
// SIGPIPE, so the first call ignores that signal.
void EnsureWinsockInit();

}  // namespace net

#endif  // NET_WINSOCK_INIT_H_
