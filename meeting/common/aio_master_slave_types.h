// The records and interfaces shared by the master-slave server connection
// and the handle module that logs in on it: the options that identify a
// connection, the fork policy by which a module asks a connection for a
// session of its own, the sink the connection reports to and the state
// machine through which the sink drives the connection.
#ifndef MEETING_COMMON_AIO_MASTER_SLAVE_TYPES_H_
#define MEETING_COMMON_AIO_MASTER_SLAVE_TYPES_H_

#include <cstdint>
#include <string>

#include "base/time.h"
#include "core/aio/handle_module.h"

namespace common {

class AioMasterSlaveConnection;

// Two connections with equal options (all four fields) are the same.
struct AioMasterSlaveConnectionOptions {
  // Kind of server asked for; the first login value.
  int32_t server_type = 0;
  // Server address list text.
  std::string address_list;
  // Compared, read nowhere else.
  int32_t reserved = 0;
  // The third login value.
  int32_t login_param = 0;
};

bool operator==(const AioMasterSlaveConnectionOptions& a,
                const AioMasterSlaveConnectionOptions& b);
bool operator!=(const AioMasterSlaveConnectionOptions& a,
                const AioMasterSlaveConnectionOptions& b);

// Asks the connection with these options for its session: for the login
// (while connected and not yet logged in) or after it (logged in).
class AioForkPolicy : public aio::ForkPolicy {
 public:
  AioForkPolicy(const AioMasterSlaveConnectionOptions& options, bool for_login)
      : options(options), for_login(for_login) {}

  AioMasterSlaveConnectionOptions options;
  bool for_login;
};

// The times a connection uses; the defaults are the protocol's. Tests
// shorten them.
struct AioMasterSlaveTimings {
  base::TimeDelta connect_timeout = base::TimeDelta::FromSeconds(10);
  base::TimeDelta receive_timeout = base::TimeDelta::FromMilliseconds(30000);
  base::TimeDelta keepalive_interval = base::TimeDelta::FromMilliseconds(5000);
};

// What the connection tells the module that logs in on it. On the service
// thread.
class AioMasterSlaveConnectionSink {
 public:
  class SessionStateMachine {
   public:
    // The login was accepted.
    virtual void SetLoggedIn() = 0;
    // This server is not the main one: exclude its group and choose again.
    virtual void SelectAnotherServer() = 0;
    // Give the connection up for good.
    virtual void Stop() = 0;

   protected:
    virtual ~SessionStateMachine() = default;
  };

  // A connection announces itself, or (null machine) that it goes away.
  virtual void SetStateMachine(AioMasterSlaveConnection* connection,
                               SessionStateMachine* state_machine) = 0;
  // A connect attempt ended; 0 is connected.
  virtual void OnConnect(AioMasterSlaveConnection* connection,
                         int32_t result) = 0;
  // The connection's session failed and has been closed.
  virtual void OnError(AioMasterSlaveConnection* connection, int32_t error) = 0;

 protected:
  virtual ~AioMasterSlaveConnectionSink() = default;
};

}  // namespace common

#endif  // MEETING_COMMON_AIO_MASTER_SLAVE_TYPES_H_
