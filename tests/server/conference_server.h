// The engine service that runs the access server and the data servers of
// one room: it listens on one port per server, keeps the connections,
// routes each message to the server whose port accepted the connection
// and catches what a malformed body throws. The service has a thread of
// its own; every member below runs on it.
#ifndef TESTS_SERVER_CONFERENCE_SERVER_H_
#define TESTS_SERVER_CONFERENCE_SERVER_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/time.h"
#include "core/aio/handler.h"
#include "net/ip_address.h"
#include "tests/server/access_server.h"
#include "tests/server/connection.h"
#include "tests/server/data_server.h"
#include "tests/server/room.h"
#include "tests/server/server_events.h"

namespace testserver {

struct ServerOptions {
  ServerOptions();
  ServerOptions(const ServerOptions&);
  ServerOptions& operator=(const ServerOptions&);
  ~ServerOptions();

  // The address every server listens on and names in the run state (the
  // loopback address for 0.0.0.0 and ::).
  std::string address = "127.0.0.1";
  // 0: a free port.
  uint16_t access_port = 0;
  // One per data server of the room description, in its order; missing
  // entries and 0 take a free port.
  std::vector<uint16_t> data_ports;
  // Voice servers also take reliable-UDP connections on the UDP port of
  // their number (the one the voice channels try first): the engine answers
  // their probes there, and 904 units that come as datagrams (audio and
  // parity) go on as datagrams to the other reliable-UDP channels.
  bool voice_reliable_udp = false;
  // A connection that sends nothing for this long is closed.
  base::TimeDelta receive_timeout = base::TimeDelta::FromSeconds(90);
  // The bounds of the whiteboard servers' stores.
  WhiteboardStoreLimits whiteboard_limits;
};

class ConferenceServer : public aio::Handler, public ConnectionHost {
 public:
  ConferenceServer(const RoomDescription& room,
                   const ServerOptions& options,
                   ServerEvents* events);
  ConferenceServer(const ConferenceServer&) = delete;
  ConferenceServer& operator=(const ConferenceServer&) = delete;
  virtual ~ConferenceServer();

  // aio::Handler: listens on every port.
  void OnInitialize(aio::IoEService* service,
                    aio::ServiceCallbacks* callbacks) override;
  void OnUninitialize() override;

  // ConnectionHost:
  void Send(Connection* connection,
            uint16_t command,
            const BodyWriter& body) override;
  void SendDatagram(Connection* connection,
                    uint16_t command,
                    const BodyWriter& body) override;
  void Close(Connection* connection) override;
  std::vector<Connection*> ConnectionsOf(int32_t role,
                                         Connection::State state) override;
  ServerEvents* events() override { return events_; }

  // Empty when every server listens; else why one does not.
  const std::string& listen_error() const { return listen_error_; }
  uint16_t access_port() const { return access_port_; }
  // "[address]:port" of the access server, as the run state names it.
  const std::string& access_address_list() const {
    return access_address_list_;
  }
  // Ports of the data servers, in the room description's order.
  const std::vector<uint16_t>& data_ports() const { return data_ports_; }

  // Takes a data server out of the room's run state (push 588 to every
  // attendee; its channels close and its logins are refused) or puts it
  // back (push 587). False for an unknown index or no change.
  bool SetDataServerOnline(size_t index, bool online);
  // The attendee count a data server reports (push 589).
  bool SetDataServerAttendeeCount(size_t index, uint32_t count);
  // Sends the whole access-server run state (push 584).
  void PushAccessServerState();
  // Stops reading the connections of `account` to the servers of `role`
  // after the message being read (the client's sends then back up), or
  // reads them again. False when there is no such connection.
  bool SetReadingPaused(int32_t role, const std::string& account, bool paused);

  // Forgets the connections closed since the last call; the triggers call
  // it when they are done, the message handling after every message.
  void FlushClosed();

  // The service thread's runner (after OnInitialize).
  scoped_refptr<base::SingleThreadTaskRunner> task_runner() const override {
    return task_runner_;
  }

  AccessServer* access() { return &access_; }
  Room* room() { return &room_; }
  DataServer* data_server(size_t index) { return data_[index].get(); }
  size_t data_server_count() const { return data_.size(); }
  size_t connection_count() const { return connections_.size(); }

 private:
  // Role of a listener, by the port it listens on.
  struct Listener {
    scoped_refptr<aio::Session> session;
    // The reliable-UDP listener on the same port (voice servers).
    scoped_refptr<aio::Session> reliable_udp;
    int32_t role = kAccessRole;
    size_t server_index = 0;
  };

  // True on the service thread (and before the service started).
  bool OnServerThread() const;
  uint16_t Listen(uint16_t port, int32_t role, size_t server_index);
  // A TCP and a reliable-UDP listener on one port number; 0 when none.
  uint16_t ListenWithReliableUdp(uint16_t port,
                                 int32_t role,
                                 size_t server_index);
  void BuildAccessState();
  conf::ConfDataServerRunState RunStateOf(size_t index) const;

  void OnAccepted(const scoped_refptr<aio::Session>& session,
                  const net::IPEndPoint* local,
                  const net::IPEndPoint* remote);
  void OnStreamPdu(const scoped_refptr<aio::Session>& session,
                   uint16_t command,
                   const uint8_t* body,
                   uint32_t* length);
  void OnDatagramPdu(const scoped_refptr<aio::Session>& session,
                     uint16_t command,
                     const uint8_t* body,
                     uint32_t length,
                     const net::IPEndPoint& from);
  // Records the message, runs `handle` on its connection (a malformed body
  // is logged and recorded) and asks for the next message on `channel` (0
  // stream, 1 datagram).
  void Handle(const scoped_refptr<aio::Session>& session,
              uint16_t command,
              int channel,
              const std::function<void(Connection*)>& handle);
  // The keep-alive login of server connections (commands 0 to 63): every
  // login is accepted, keep-alives and data are taken.
  void OnKeepaliveLogin(Connection* connection,
                        uint16_t command,
                        const uint8_t* body,
                        size_t length);
  void OnSessionError(int32_t error,
                      const scoped_refptr<aio::Session>& session);
  void OnReceiveTimeout(const scoped_refptr<aio::Session>& session);
  void Drop(uint64_t key);

  const ServerOptions options_;
  ServerEvents* const events_;
  net::IPAddress address_;
  // The address the run state names.
  net::IPAddress advertised_;
  Room room_;
  AccessServer access_;
  std::vector<std::unique_ptr<DataServer>> data_;
  aio::IoEService* service_ = nullptr;
  scoped_refptr<base::SingleThreadTaskRunner> task_runner_;
  std::map<uint16_t, Listener> listeners_;
  std::map<uint64_t, std::unique_ptr<Connection>> connections_;
  // Closed while a handler ran; forgotten when it returned.
  std::vector<uint64_t> closing_;
  int handling_depth_ = 0;
  std::string listen_error_;
  uint16_t access_port_ = 0;
  std::string access_address_list_;
  std::vector<uint16_t> data_ports_;
};

}  // namespace testserver

#endif  // TESTS_SERVER_CONFERENCE_SERVER_H_
