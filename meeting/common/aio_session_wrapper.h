// The holder of one engine session on behalf of the module that owns a
// server connection: one counted reference to the session, the owner's view
// of the connection state and three identity values. While bound, the
// session's context points back at the wrapper, so an engine callback that
// delivers only the session finds its connection.
#ifndef MEETING_COMMON_AIO_SESSION_WRAPPER_H_
#define MEETING_COMMON_AIO_SESSION_WRAPPER_H_

#include <cstdint>

#include "base/ref_counted.h"
#include "core/aio/session.h"

namespace common {

// Connection states as the owners use them; the wrapper itself only ever
// writes kWrapperIdle.
enum AioSessionWrapperState : int32_t {
  kWrapperStopped = -1,
  kWrapperIdle = 0,
  kWrapperConnecting = 3,
  kWrapperConnected = 4,
  kWrapperSessionObtained = 5,
  kWrapperLoginSent = 6,
  kWrapperLoggedIn = 8,
  kWrapperAccepted = 10,
};

// Lives on the thread of the service that owns the session (the session's
// count is not atomic).
class AioSessionWrapper {
 public:
  using SessionRef = scoped_refptr<aio::Session>;

  AioSessionWrapper();
  AioSessionWrapper(int32_t local_id, int32_t peer_id);
  explicit AioSessionWrapper(SessionRef session);
  AioSessionWrapper(const AioSessionWrapper&) = delete;
  AioSessionWrapper& operator=(const AioSessionWrapper&) = delete;
  // Unbinds and closes a held session; `state` is left as it is.
  virtual ~AioSessionWrapper();

  // `peer_id` widened.
  virtual int64_t GetPeerId() const;

  // Takes the new reference before dropping the old one, so setting the
  // same session again is safe. Neither session's context changes.
  void SetSession(SessionRef session);
  // Points the held session's context at this wrapper.
  void BindSession();
  // Binds the held session and stores the three values.
  void Attach(int32_t peer_id, int32_t local_id, int32_t index);
  // Unbinds the held session before closing it (so nothing that runs during
  // the close finds this wrapper) and drops it; `state` becomes 0 in every
  // case, the identity values stay.
  void Close();
  // `local_id` in the high half, `peer_id` as an unsigned pattern in the low.
  uint64_t GetKey() const;

  const SessionRef& session() const { return session_; }

  // The wrapper bound to `session`, or null (also for an empty reference).
  static AioSessionWrapper* WrapperOf(const SessionRef& session);
  // Values of the wrapper bound to `session`; callers check WrapperOf first.
  static int32_t PeerIdOf(const SessionRef& session);
  static int32_t LocalIdOf(const SessionRef& session);
  static int32_t IndexOf(const SessionRef& session);

  int32_t state = kWrapperIdle;
  int32_t local_id = 0;
  int32_t peer_id = -1;
  int32_t index = 0;

 private:
  void Unbind();

  SessionRef session_;
};

}  // namespace common

#endif  // MEETING_COMMON_AIO_SESSION_WRAPPER_H_
