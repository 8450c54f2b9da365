#include "core/jipc/ipc_socket_pipe.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "base/eintr_wrapper.h"
#include "base/logging.h"

namespace jipc {

namespace {

bool MakeAddress(const std::string& path, sockaddr_un* address) {
  memset(address, 0, sizeof(*address));
  address->sun_family = AF_UNIX;
  if (path.size() >= sizeof(address->sun_path)) {
    errno = ENAMETOOLONG;
    return false;
  }
  memcpy(address->sun_path, path.c_str(), path.size() + 1);
  return true;
}

void CloseKeepingErrno(int fd) {
  const int saved = errno;
  close(fd);
  errno = saved;
}

// An exclusive lock on the lock file at `lock_path` that is still the file
// of that name (a server that gave the name up unlinks the file first).
int TakeNameLock(const std::string& lock_path) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = base::HandleEintr([&] {
      return open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                  0600);
    });
    if (fd < 0)
      return -1;
    if (base::HandleEintr([&] { return flock(fd, LOCK_EX | LOCK_NB); }) != 0) {
      if (errno == EWOULDBLOCK)
        errno = EADDRINUSE;
      CloseKeepingErrno(fd);
      return -1;
    }
    struct stat held;
    struct stat named;
    if (fstat(fd, &held) == 0 && stat(lock_path.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      return fd;
    }
    close(fd);
  }
  errno = EADDRINUSE;
  return -1;
}

}  // namespace

ServerPipe::~ServerPipe() {
  Close();
}

bool ServerPipe::Create(const std::string& path) {
  Close();
  sockaddr_un address;
  if (!MakeAddress(path, &address))
    return false;
  const std::string lock_path = path + ".lock";
  const int lock_fd = TakeNameLock(lock_path);
  if (lock_fd < 0)
    return false;
  path_ = path;
  lock_path_ = lock_path;
  lock_fd_ = lock_fd;

  // We own the name: whatever socket file is there was left behind. The
  // socket is made ready beside the name and then renamed onto it, so a
  // client never finds the name bound but not yet listening (or not yet
  // private), which it would take for "no server".
  unlink(path.c_str());
  std::string staging = path + "~";
  sockaddr_un staging_address;
  if (!MakeAddress(staging, &staging_address)) {
    staging = path;  // No room for the extra character: bind in place.
    staging_address = address;
  }
  unlink(staging.c_str());
  listen_fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0 ||
      bind(listen_fd_, reinterpret_cast<const sockaddr*>(&staging_address),
           sizeof(staging_address)) != 0 ||
      chmod(staging.c_str(), 0600) != 0 || listen(listen_fd_, 1) != 0 ||
      (staging != path && rename(staging.c_str(), path.c_str()) != 0)) {
    const int error = errno;
    if (staging != path)
      unlink(staging.c_str());
    Close();
    errno = error;
    return false;
  }
  return true;
}

int ServerPipe::Accept() {
  if (listen_fd_ < 0) {
    errno = EBADF;
    return -1;
  }
  for (;;) {
    const int fd = base::HandleEintr([&] {
      return accept4(listen_fd_, nullptr, nullptr,
                     SOCK_NONBLOCK | SOCK_CLOEXEC);
    });
    if (fd < 0) {
      // A client that went away before we took it: wait for the next.
      if (errno == ECONNABORTED)
        continue;
      return -1;
    }
    if (PeerIsSameUser(fd))
      return fd;
    LOG(WARNING) << "Refused a pipe client of another user on " << path_;
    close(fd);
  }
}

void ServerPipe::StopListening() {
  if (listen_fd_ < 0)
    return;
  close(listen_fd_);
  listen_fd_ = -1;
  unlink(path_.c_str());
}

void ServerPipe::Close() {
  StopListening();
  if (lock_fd_ >= 0) {
    // Unlinked before the lock is dropped: a server that locks the old
    // file afterwards sees it is no longer the named one and retries.
    unlink(lock_path_.c_str());
    close(lock_fd_);
    lock_fd_ = -1;
  }
  path_.clear();
  lock_path_.clear();
}

int ConnectToPipe(const std::string& path) {
  sockaddr_un address;
  if (!MakeAddress(path, &address))
    return -1;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return -1;
  // A Unix-domain connect never waits: it succeeds while the server's
  // backlog has room and fails with EAGAIN when it is full.
  if (base::HandleEintr([&] {
        return connect(fd, reinterpret_cast<const sockaddr*>(&address),
                       sizeof(address));
      }) != 0) {
    CloseKeepingErrno(fd);
    return -1;
  }
  if (!PeerIsSameUser(fd)) {
    close(fd);
    errno = EACCES;
    return -1;
  }
  return fd;
}

bool ServerPipeNameTaken(const std::string& path) {
  const std::string lock_path = path + ".lock";
  const int fd = base::HandleEintr([&] {
    return open(lock_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  });
  if (fd < 0)
    return false;
  bool taken = false;
  if (base::HandleEintr([&] { return flock(fd, LOCK_SH | LOCK_NB); }) != 0)
    taken = errno == EWOULDBLOCK;
  close(fd);  // Drops our shared lock, if we got it.
  return taken;
}

bool PeerIsSameUser(int fd) {
  ucred credentials;
  socklen_t length = sizeof(credentials);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
      length != sizeof(credentials)) {
    return false;
  }
  return credentials.uid == geteuid();
}

bool IsUnixStreamSocket(int fd) {
  int type = 0;
  int domain = 0;
  socklen_t length = sizeof(type);
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0)
    return false;
  length = sizeof(domain);
  if (getsockopt(fd, SOL_SOCKET, SO_DOMAIN, &domain, &length) != 0)
    return false;
  return type == SOCK_STREAM && domain == AF_UNIX;
}

}  // namespace jipc
