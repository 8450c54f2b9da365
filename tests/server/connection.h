// One client connection of the servers and the host through which the
// access server and the data servers send, close and find connections.
// Everything here lives on the servers' one service thread.
#ifndef TESTS_SERVER_CONNECTION_H_
#define TESTS_SERVER_CONNECTION_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "core/aio/session.h"
#include "tests/server/server_events.h"
#include "tests/server/wire.h"

namespace testserver {

struct Connection {
  enum State {
    kConnected,  // nothing accepted yet
    kWaiting,    // access: held in the waiting room
    kEntered,    // access: in the room; data: logged in
    kLeft,       // access: left; the session stays until the client closes
  };

  scoped_refptr<aio::Session> session;
  uint64_t key = 0;
  // kAccessRole or the data-server kind.
  int32_t role = kAccessRole;
  // Index of the data server in the room description (data roles).
  size_t server_index = 0;
  State state = kConnected;
  std::string account;
  // Data channels: the channel index the client logged in with.
  int32_t channel_index = 0;
  // The session runs over reliable UDP and takes datagrams beside its
  // stream.
  bool reliable_udp = false;
  // Access: entry requests answered so far on this connection.
  int32_t entry_requests = 0;
  // A test stopped reading this connection (its sends back up in the
  // client); the reads withheld meanwhile, by channel (stream, datagram).
  bool reading_paused = false;
  bool read_withheld[2] = {false, false};
};

class ConnectionHost {
 public:
  // Sends `body` as message `command`; nothing for a closed connection.
  virtual void Send(Connection* connection,
                    uint16_t command,
                    const BodyWriter& body) = 0;
  // Sends `body` as a datagram of a reliable-UDP connection; a host or a
  // connection without datagrams sends it on the stream.
  virtual void SendDatagram(Connection* connection,
                            uint16_t command,
                            const BodyWriter& body) {
    Send(connection, command, body);
  }
  // Closes the session and forgets the connection after the caller's
  // handling has returned.
  virtual void Close(Connection* connection) = 0;
  // Connections of one role that are in `state`.
  virtual std::vector<Connection*> ConnectionsOf(int32_t role,
                                                 Connection::State state) = 0;
  virtual ServerEvents* events() = 0;
  // The servers' thread, for work a server defers until its handling has
  // returned; null where there is none (nothing is deferred then).
  virtual scoped_refptr<base::SingleThreadTaskRunner> task_runner() const {
    return nullptr;
  }

 protected:
  virtual ~ConnectionHost() = default;
};

}  // namespace testserver

#endif  // TESTS_SERVER_CONNECTION_H_
