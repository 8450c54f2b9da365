// The Unix-domain socket ends of a pipe.
//
// A server pipe owns the name: it holds an exclusive lock on "<path>.lock"
// for its whole life, so a second server of the same name fails (as a
// first-instance pipe does) and a socket file left by a crashed process is
// replaced safely. It accepts one client; after that the listening socket
// is closed and its file removed, so later clients find no pipe, while the
// name stays taken until the server pipe is destroyed.
//
// Both ends check the peer's credentials (SO_PEERCRED): a peer running as
// another user is refused, on top of the private directory.
#ifndef CORE_JIPC_IPC_SOCKET_PIPE_H_
#define CORE_JIPC_IPC_SOCKET_PIPE_H_

#include <string>

namespace jipc {

class ServerPipe {
 public:
  ServerPipe() = default;
  ServerPipe(const ServerPipe&) = delete;
  ServerPipe& operator=(const ServerPipe&) = delete;
  ~ServerPipe();

  // Takes the name and listens at `path` (non-blocking). False, with errno
  // set (EADDRINUSE: another server has the name), on failure.
  bool Create(const std::string& path);
  int listen_fd() const { return listen_fd_; }
  bool is_listening() const { return listen_fd_ >= 0; }

  // One pending client as a connected non-blocking socket, or -1 with errno
  // (EAGAIN: none yet). A client of another user is dropped and counts as
  // none yet.
  int Accept();
  // Closes the listening socket and removes its file; the name stays taken.
  void StopListening();
  // Gives the name up as well.
  void Close();

 private:
  std::string path_;
  std::string lock_path_;
  int lock_fd_ = -1;
  int listen_fd_ = -1;
};

// Connects to the server pipe at `path`: a connected non-blocking socket, or
// -1 with errno (ENOENT or ECONNREFUSED: no server; EAGAIN: the server is
// busy; EACCES: the server runs as another user).
int ConnectToPipe(const std::string& path);

// Whether a server holds the name of `path`.
bool ServerPipeNameTaken(const std::string& path);

// Whether the peer of a connected Unix-domain socket runs as this user.
bool PeerIsSameUser(int fd);

// Whether `fd` is a Unix-domain stream socket.
bool IsUnixStreamSocket(int fd);

}  // namespace jipc

#endif  // CORE_JIPC_IPC_SOCKET_PIPE_H_
