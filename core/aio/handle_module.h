// The interfaces through which a program built on the application base class
// meets the engine's handle-module dispatch: the handle modules that take the
// program's command ranges, the session keys that name the conversations
// (logical sessions) on one physical session, the forker and fork policy
// through which a module opens a conversation of its own on an existing
// connection, and the program's two faces towards the dispatcher (the
// delegate it asks, the sink it tells). Everything here is called on the
// service thread.
#ifndef CORE_AIO_HANDLE_MODULE_H_
#define CORE_AIO_HANDLE_MODULE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/hash.h"
#include "base/ref_counted.h"
#include "base/time.h"
#include "core/aio/handler.h"
#include "core/aio/session.h"
#include "net/ip_endpoint.h"

namespace aio {

class HandleModule;
class HandleModuleRegistry;
class SessionForker;

// Names one conversation on a physical session. Keys of kinds 0 and 1 are
// the zero keys below and carry no bytes; keys of other kinds belong to the
// program, which puts `length()` key bytes in front of every body of the
// conversation.
class SessionKey {
 public:
  explicit SessionKey(int32_t kind) : kind_(kind) {}
  SessionKey(const SessionKey&) = delete;
  SessionKey& operator=(const SessionKey&) = delete;
  virtual ~SessionKey() = default;

  virtual bool Equals(const SessionKey& other) const = 0;
  // True when `command` closes this conversation.
  virtual bool IsCloseCommand(uint16_t command) const = 0;
  // The command sent to close the conversation and to acknowledge the
  // peer's close.
  virtual uint16_t GetCloseCommand() const = 0;
  // The key bytes put before each body sent on the conversation; may give
  // the command to send them with through `command_out` (which starts as
  // `command`; may be null).
  virtual std::vector<uint8_t> EncodeKey(uint16_t command,
                                         uint16_t* command_out) const = 0;

  bool IsZeroKey() const { return kind_ == 0 || kind_ == 1; }
  int32_t kind() const { return kind_; }
  // Key bytes at the start of every body of the conversation.
  int32_t length() const { return length_; }
  // Computed once by the implementation's constructor.
  size_t hash() const { return hash_; }

 protected:
  void set_length(int32_t length) { length_ = length; }
  void set_hash(size_t hash) { hash_ = hash; }

 private:
  const int32_t kind_;
  int32_t length_ = 0;
  size_t hash_ = 0;
};

// The ready-made keys without bytes: kind N (0 or 1) and an id, always 0 for
// kind 0. Two zero keys are equal when kind and id are.
template <int N>
class ZeroSessionKey : public SessionKey {
  static_assert(N == 0 || N == 1, "zero keys have kind 0 or 1");

 public:
  ZeroSessionKey() : ZeroSessionKey(0) {}
  explicit ZeroSessionKey(int64_t id) : SessionKey(N), id_(N == 0 ? 0 : id) {
    set_hash(
        base::HashInts64(static_cast<uint64_t>(id_), static_cast<uint64_t>(N)));
  }

  int64_t id() const { return id_; }

  bool Equals(const SessionKey& other) const override {
    if (other.kind() != kind())
      return false;
    return static_cast<const ZeroSessionKey<N>&>(other).id_ == id_;
  }
  bool IsCloseCommand(uint16_t) const override { return false; }
  uint16_t GetCloseCommand() const override { return 0; }
  std::vector<uint8_t> EncodeKey(uint16_t command,
                                 uint16_t* command_out) const override {
    if (command_out)
      *command_out = command;
    return std::vector<uint8_t>();
  }

 private:
  const int64_t id_;
};

// What a module passes to the forker to say which connection it wants. What
// it holds is the program's.
class ForkPolicy {
 public:
  virtual ~ForkPolicy() = default;
};

// Implemented by the program: opens a logical session for `module` on the
// physical session that `policy` names, under `key`. Consumes both owned
// arguments; null when there is no such connection.
class SessionForker {
 public:
  virtual scoped_refptr<Session> Fork(HandleModule* module,
                                      std::unique_ptr<ForkPolicy> policy,
                                      std::unique_ptr<SessionKey> key) = 0;

 protected:
  virtual ~SessionForker() = default;
};

// One of the program's protocol modules. The dispatcher hands it the events
// of its logical sessions through the callback table it gives out.
class HandleModule {
 public:
  HandleModule() = default;
  HandleModule(const HandleModule&) = delete;
  HandleModule& operator=(const HandleModule&) = delete;
  virtual ~HandleModule() = default;

  // `service` is the real service; `forker` may be null.
  virtual void Initialize(IoEService* service, SessionForker* forker) = 0;
  virtual void Uninitialize() = 0;
  // Each tick of the dispatcher, after the program's own.
  virtual void OnTick(const base::TimeDelta& interval, int32_t tick) = 0;
  // Never called by the dispatcher; the program's delegate may use it to
  // choose the module.
  virtual bool HandlesCommand(uint16_t command);
  // The key of the conversation that a PDU with this command and body
  // belongs to, or null. May rewrite the command through `command_out`.
  virtual std::unique_ptr<SessionKey> CreateSessionKey(uint16_t command,
                                                       const uint8_t* body,
                                                       int32_t length,
                                                       uint16_t* command_out);
  // The module's own table; every callback is empty until the module fills
  // it.
  virtual ServiceCallbacks* GetCallbacks();

 protected:
  ServiceCallbacks callbacks_;
};

inline bool HandleModule::HandlesCommand(uint16_t) {
  return false;
}

inline std::unique_ptr<SessionKey>
HandleModule::CreateSessionKey(uint16_t, const uint8_t*, int32_t, uint16_t*) {
  return nullptr;
}

inline ServiceCallbacks* HandleModule::GetCallbacks() {
  return &callbacks_;
}

// The dispatcher's module list as the program reaches it.
class HandleModuleRegistry {
 public:
  // Lists the module once; while the service runs it is (re)initialised.
  virtual void AddModule(HandleModule* module) = 0;
  // Uninitialises it while the service runs and takes it off the list; the
  // module is not deleted.
  virtual void RemoveModule(HandleModule* module) = 0;

 protected:
  virtual ~HandleModuleRegistry() = default;
};

// The questions the dispatcher asks the program.
class ServiceHandlerDelegate {
 public:
  virtual HandleModule* GetHandleModule(uint16_t command) = 0;
  virtual SessionForker* GetSessionForker() = 0;
  // Normally the CreateSessionKey of the command's module; null without
  // one.
  virtual std::unique_ptr<SessionKey> CreateSessionKey(
      uint16_t command,
      const uint8_t* body,
      int32_t length,
      uint16_t* command_out) = 0;
  virtual base::TimeDelta GetTickInterval() = 0;

 protected:
  virtual ~ServiceHandlerDelegate() = default;
};

// What the dispatcher tells the program: events of physical sessions as a
// whole, the tick, and the timer, resolution and test results.
class ServiceHandlerSink {
 public:
  using SessionRef = scoped_refptr<Session>;

  // `service` is the dispatcher itself; the program adds its modules to
  // `registry` here.
  virtual void OnInitialize(IoEService* service,
                            HandleModuleRegistry* registry) = 0;
  virtual void OnUninitialize(HandleModuleRegistry* registry) = 0;
  virtual void OnConnect(int32_t result, const SessionRef& session) = 0;
  virtual void OnAccept(const SessionRef& session,
                        const net::IPEndPoint* local,
                        const net::IPEndPoint* remote) = 0;
  virtual void OnError(int32_t error, const SessionRef& session) = 0;
  // `handled` starts false; set it when the notice was dealt with, and the
  // modules are not told.
  virtual void OnSendDone(const SessionRef& session,
                          int32_t pending,
                          int32_t channel,
                          bool* handled) = 0;
  virtual void OnSessionTimer(const SessionRef& session, int32_t timer_id) = 0;
  virtual void OnTick(const base::TimeDelta& interval, int32_t tick) = 0;
  virtual void OnHostResolved(int32_t request_id,
                              const std::vector<ResolvedHost>& results,
                              const uint64_t& user_data) = 0;
  virtual void OnTestResult(int32_t task_id,
                            const std::vector<TestResult>& results,
                            int32_t best_index,
                            const uint64_t& user_data,
                            int32_t result) = 0;

 protected:
  virtual ~ServiceHandlerSink() = default;
};

}  // namespace aio

#endif  // CORE_AIO_HANDLE_MODULE_H_
