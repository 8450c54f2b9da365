// Where a channel's pipe lives. A pipe is a Unix-domain stream socket named
// "chrome." + the channel id's name part, in a directory that only the
// current user can reach: "brivantel-ipc" under $XDG_RUNTIME_DIR when that
// is a private directory of this user, else "/tmp/brivantel-ipc-<uid>".
#ifndef CORE_JIPC_IPC_PIPE_NAME_H_
#define CORE_JIPC_IPC_PIPE_NAME_H_

#include <string>

namespace jipc {

// "chrome." + the id. An id with a backslash carries a decimal secret
// after it; the name then takes the id up to the backslash less one more
// character. `secret` (may be null) gets the secret, 0 without one.
std::string BuildPipeName(const std::string& channel_id, int* secret);

// Whether `pipe_name` can name a file of the pipe directory (no '/', no
// NUL byte, not empty).
bool IsUsablePipeName(const std::string& pipe_name);

// The private pipe directory. With `create` it is made (mode 0700) when
// missing. False, with errno set, when it cannot be made or is not
// private: a directory of another user, reachable by others, or a
// symbolic link. `directory` gets the path either way.
bool GetPipeDirectory(bool create, std::string* directory);

// The socket path of a channel id: directory + "/" + BuildPipeName(id).
// False, with errno set, when the name is unusable, too long for a socket
// address, or the directory is not available; `path` then still holds what
// is known of it, for messages.
bool GetPipePath(const std::string& channel_id,
                 bool create_directory,
                 std::string* path,
                 int* secret);

}  // namespace jipc

#endif  // CORE_JIPC_IPC_PIPE_NAME_H_
