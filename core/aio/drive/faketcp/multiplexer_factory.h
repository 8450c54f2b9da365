// The one place that creates, finds and removes multiplexers. Connecting and
// listening sockets of the conversation table and the speed-test pings of the
// shared-UDP echo sockets ask for a multiplexer by local endpoint and socket
// flags; the factory returns an existing one with the same endpoint and
// flags or opens a new one, and links it to the asker. On its own thread
// "MultiplexerFactory" it receives, as engine service 253, the socket events
// of every asynchronous multiplexer and routes them by multiplexer id, and
// it handles every multiplexer's error reports: a broken multiplexer leaves
// the table, the receivers are told and it is terminated.
#ifndef CORE_AIO_DRIVE_FAKETCP_MULTIPLEXER_FACTORY_H_
#define CORE_AIO_DRIVE_FAKETCP_MULTIPLEXER_FACTORY_H_

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "base/lock.h"
#include "base/ref_counted.h"
#include "base/thread.h"
#include "base/weak_ptr.h"
#include "core/aio/drive/faketcp/multiplexer.h"
#include "core/aio/io_context.h"
#include "net/ip_endpoint.h"

class IoESharedData;

namespace aio {

class AioCallback;

class MultiplexerFactory : public Multiplexer::Delegate {
 public:
  // Sets the process-wide pointer. Either receiver may be null; the engine's
  // shared state must outlive the factory.
  MultiplexerFactory(KcpUnitedSink* kcp_united,
                     SharedUdpUnitedSink* shared_udp_united,
                     IoESharedData* shared_data);
  MultiplexerFactory(const MultiplexerFactory&) = delete;
  MultiplexerFactory& operator=(const MultiplexerFactory&) = delete;
  // Stops what TerminateAll did not; clears the process-wide pointer when it
  // still names this factory.
  ~MultiplexerFactory() override;

  // The factory constructed last that still exists, or null.
  static MultiplexerFactory* GetInstance();

  // Starts the thread and registers service 253 with the engine's drives;
  // returns once the registrations are queued at the drives. Not on the
  // factory's own thread.
  bool Start();
  // Deregisters and stops the thread, then terminates every multiplexer and
  // empties the table. The receivers are not told.
  void TerminateAll();

  // For a connecting socket: the all-zero address of `family` (2 IPv4,
  // else IPv6) with port 0. Empty without a conversation table or when no
  // multiplexer can be opened.
  scoped_refptr<Multiplexer> GetKcpMultiplexer(int family, uint32_t flags);
  // For a listening socket on `endpoint`.
  scoped_refptr<Multiplexer> GetListenMultiplexer(
      const net::IPEndPoint& endpoint,
      uint32_t flags);
  // For the shared-UDP echo sockets; shares the connecting sockets' one.
  scoped_refptr<Multiplexer> GetSharedUdpMultiplexer(int family,
                                                     uint32_t flags);

  // Multiplexer::Delegate; any thread, posts to the factory's thread.
  void OnMultiplexerError(int32_t id) override;
  void OnMultiplexerFactoryError() override;

  // Makes every later creation use the asynchronous variant (on the
  // engine's native drive when flags bit 0 is set). For tests.
  void ForceAsyncForTesting(bool on);

  // Live multiplexers. For tests and diagnostics.
  size_t GetMultiplexerCount();
  scoped_refptr<Multiplexer> FindMultiplexerForTesting(int32_t id);
  // The factory thread's task runner; null while stopped.
  scoped_refptr<base::SingleThreadTaskRunner> task_runner() const;

 private:
  enum class Receiver { kKcp, kSharedUdp };

  // Holding the lock.
  scoped_refptr<Multiplexer> CreateMultiplexer(const net::IPEndPoint& local,
                                               uint32_t flags,
                                               bool listen);
  scoped_refptr<Multiplexer> FindOrCreate(const net::IPEndPoint& wanted,
                                          uint32_t flags,
                                          bool listen,
                                          Receiver receiver);
  scoped_refptr<Multiplexer> Lookup(int32_t id);

  // Runs the start-up and clean-up steps on the thread itself.
  class FactoryThread : public base::Thread {
   public:
    explicit FactoryThread(MultiplexerFactory* owner);
    ~FactoryThread() override;

   protected:
    void Init() override;
    void CleanUp() override;

   private:
    MultiplexerFactory* const owner_;
  };

  // On the factory's thread.
  void StartUp();
  void CleanUp();
  void OnDriveError(int error, scoped_refptr<IoEContext> context);
  void OnDriveConnect(int result, int key, int second_key);
  void OnDriveRecvFrom(scoped_refptr<IoEContext> context);
  void OnDriveSendTo(scoped_refptr<IoEContext> context);
  void DoMultiplexerError(int32_t id);
  void DoMultiplexerFactoryError();
  void DropMultiplexer(scoped_refptr<Multiplexer> multiplexer);

  KcpUnitedSink* const kcp_united_;
  SharedUdpUnitedSink* const shared_udp_united_;
  IoESharedData* const shared_data_;
  FactoryThread thread_;

  base::Lock lock_;
  int32_t id_counter_ = -1;
  std::unordered_map<int32_t, scoped_refptr<Multiplexer>> table_;
  bool force_async_ = false;

  // Factory thread only.
  scoped_refptr<AioCallback> proxy_;
  base::WeakPtrFactory<MultiplexerFactory> weak_factory_{this};
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_FAKETCP_MULTIPLEXER_FACTORY_H_
