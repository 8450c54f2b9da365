// The base of handle modules that accept connections. Every session the
// engine accepts for the module gets a wrapper in state 10 and stays in the
// accepted-session table until the derived class takes it over; one that
// fails or stays silent past its receive time-out first is closed and
// forgotten. Errors of every other session go to the derived class.
#ifndef MEETING_COMMON_AIO_ACCEPT_SESSION_MANAGER_H_
#define MEETING_COMMON_AIO_ACCEPT_SESSION_MANAGER_H_

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "core/aio/handle_module.h"
#include "meeting/common/aio_session_wrapper.h"
#include "net/ip_endpoint.h"

namespace common {

// The network error code of a time-out.
constexpr int32_t kReceiveTimeoutError = -118;

// All of it runs on the thread of the service the module is registered on.
class AioAcceptSessionManager : public aio::HandleModule {
 public:
  using SessionRef = scoped_refptr<aio::Session>;
  using WrapperTable =
      std::unordered_map<uint64_t, std::unique_ptr<AioSessionWrapper>>;

  AioAcceptSessionManager();
  ~AioAcceptSessionManager() override;

  // aio::HandleModule:
  void Initialize(aio::IoEService* service,
                  aio::SessionForker* forker) override;
  // Closes every session still in the table, then DoUninitialize.
  void Uninitialize() override;
  void OnTick(const base::TimeDelta& interval, int32_t tick) override;

  // A new wrapper holding one reference to `session`.
  virtual std::unique_ptr<AioSessionWrapper> CreateSessionWrapper(
      const SessionRef& session);

  // The module's id, the peer id of freshly accepted wrappers.
  int32_t module_id() const { return module_id_; }
  void set_module_id(int32_t id) { module_id_ = id; }
  size_t accepted_count() const { return accepted_.size(); }

 protected:
  virtual void DoInitialize(aio::IoEService* service,
                            aio::SessionForker* forker);
  virtual void DoUninitialize() = 0;
  virtual void DoTick(const base::TimeDelta& interval, int32_t tick) = 0;
  // An error (or a receive time-out, -118) of a session that is not in the
  // accepted-session table.
  virtual void OnUnmanagedSessionError(int32_t error,
                                       const SessionRef& session) = 0;
  virtual void OnSessionAccepted(const SessionRef& session,
                                 const net::IPEndPoint* local,
                                 const net::IPEndPoint* remote);

  // Hands the wrapper of an accepted session over to the caller (null when
  // the key is not in the table).
  std::unique_ptr<AioSessionWrapper> TakeAccepted(uint64_t key);
  // Null when the key is not in the table.
  AioSessionWrapper* FindAccepted(uint64_t key) const;

 private:
  void OnAccept(const SessionRef& session,
                const net::IPEndPoint* local,
                const net::IPEndPoint* remote);
  void OnSessionError(int32_t error, const SessionRef& session);
  void OnReceiveTimeout(const SessionRef& session);
  void HandleSessionError(int32_t error, const SessionRef& session);

  int32_t module_id_ = -1;
  WrapperTable accepted_;
};

}  // namespace common

#endif  // MEETING_COMMON_AIO_ACCEPT_SESSION_MANAGER_H_
