// Two network engines in one process, connected to each other over
// loopback, for the exchange benchmarks. The server answers the last message
// of a batch with an acknowledgement and echoes pings on whichever session
// they came; the client waits for each answer. Every message carries the
// 8-byte header in front of its body.
//
// The client's service runs on the benchmark's own thread (a message loop
// that the timed loop runs while it waits), as the plain-socket arms run
// their client there: the timed loop then sends straight from the client's
// handler thread instead of handing each batch or ping to a service thread
// and being woken again for its answer, two thread hops per exchange that
// no program built on the engine pays. The server keeps its own thread.
#ifndef BENCH_SUPPORT_ENGINE_PAIR_H_
#define BENCH_SUPPORT_ENGINE_PAIR_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/message_loop.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/time.h"
#include "base/waitable_event.h"
#include "benchmark/benchmark.h"
#include "core/aio/engine_options.h"
#include "core/aio/handler.h"
#include "core/aio/pdu_header.h"
#include "core/aio/session.h"
#include "core/aio/shared_data.h"

namespace bench {

constexpr int kHeader = static_cast<int>(aio::kPduHeaderSize);
// The largest body of one framed piece; longer messages are split.
constexpr int kMaxPieceBody = static_cast<int>(aio::kMaxPduPieceBody);

// Commands of the exchange, for the plain-socket arms that speak the same
// frames as the engine pair.
constexpr uint16_t kDataCommand = 600;
constexpr uint16_t kLastCommand = 601;
constexpr uint16_t kAckCommand = 602;
constexpr uint16_t kPingCommand = 603;

// Messages per batch for the throughput runs of a message size.
int BatchFor(int64_t size);

// Pieces, and bytes on the wire (a header per piece), of a `size`-byte
// message.
int PiecesOf(int64_t size);
int64_t WireBytes(int64_t size);

// Appends the frames of one `size`-byte message `command` to `out`: pieces
// of at most 65528 body bytes, each behind its checksummed 8-byte header,
// as the engine frames it.
void AppendFrames(uint16_t command, int size, std::string* out);

// Bytes (headers included) and messages moved by `count` messages of `size`
// bytes per iteration.
void ReportBatch(benchmark::State& state, int count, int size);

// A loopback UDP port that was free a moment ago, or 0.
uint16_t FreeUdpPort();

// One connection of the pair: the drive slot and socket kind of its
// sessions. TCP sessions listen on a port the system picks; any other kind
// listens on a free UDP port.
struct Transport {
  // Reliable-UDP connection options set on the listener and on the client
  // session before they listen or connect (connections take them then).
  struct RudpTuning {
    int32_t kcp_mode = 1;
    bool flush_on_timer = true;
    bool ack_no_delay = false;
    bool stream_mode = true;
  };

  Transport() = default;
  Transport(int drive_index,
            int kind,
            std::optional<RudpTuning> options = std::nullopt)
      : drive(drive_index), socket_kind(kind), tuning(options) {}

  int drive = 0;
  int socket_kind = 0;
  // Absent leaves the transport's defaults.
  std::optional<RudpTuning> tuning;
};

struct EnginePairConfig {
  aio::EngineOptions options;
  // Opened in this order; benchmarks name them by index.
  std::vector<Transport> transports;
  // The client's service on the constructing (benchmark) thread; false
  // gives it a thread of its own.
  bool client_on_caller_thread = true;
};

// One end of the pair, registered as a service of its engine.
class PairHandler : public aio::Handler {
 public:
  // `local`: the service runs on the thread that registers it, which then
  // waits by running its message loop.
  PairHandler(bool server, bool local, std::vector<Transport> transports);

  void OnInitialize(aio::IoEService* service,
                    aio::ServiceCallbacks* callbacks) override;
  void OnUninitialize() override;

  // The listening port of transport `index`, or 0.
  uint16_t Listen(size_t index);
  bool Connect(size_t index, uint16_t port);
  bool WaitAccepted();

  // Sends `count` messages of `size` bytes on transport `index`, the last
  // one asking for the acknowledgement, and waits for it. False when the
  // answer does not come, so a broken transport ends the run rather than
  // hanging it.
  bool SendBatch(size_t index, int count, int size);
  bool Ping(size_t index, int size);

 private:
  // The bytes of a `size`-byte message, header room included; caller's
  // thread, read by the service thread while a batch runs.
  const std::string& Payload(int size);
  // Runs `fn` on the service thread and waits for it.
  template <typename Fn>
  void RunOnService(Fn fn);
  // Waits for `event`: blocking, or, for a local service, running the
  // loop until the event is signalled or `timeout` has passed.
  bool Await(base::WaitableEvent* event, base::TimeDelta timeout);
  // Service thread: signals `event` and ends the loop that waits for it.
  void Notify(base::WaitableEvent* event);
  // Service thread: ends a local wait that has run past its deadline; at
  // most one is pending, re-armed while a wait lasts.
  void ArmWatchdog();
  void OnWatchdog();
  // Service thread.
  void OnPdu(const scoped_refptr<aio::Session>& s,
             uint16_t cmd,
             const uint8_t* body,
             uint32_t n);

  const bool server_;
  const bool local_;
  const std::vector<Transport> transports_;
  aio::IoEService* service_ = nullptr;
  scoped_refptr<base::SingleThreadTaskRunner> runner_;
  std::vector<scoped_refptr<aio::Session>> listeners_;
  std::vector<scoped_refptr<aio::Session>> sessions_;
  // Server side: the accepted sessions, kept alive for the run.
  std::vector<scoped_refptr<aio::Session>> accepted_;
  std::string scratch_;
  std::string payload_;
  int connect_result_ = -1;
  base::WaitableEvent ready_{base::WaitableEvent::ResetPolicy::AUTOMATIC,
                             base::WaitableEvent::InitialState::NOT_SIGNALED};
  base::WaitableEvent answered_{
      base::WaitableEvent::ResetPolicy::AUTOMATIC,
      base::WaitableEvent::InitialState::NOT_SIGNALED};
  // A local wait in progress: what ends it, and when it gives up.
  base::RepeatingClosure quit_;
  base::TimeTicks deadline_;
  bool watchdog_armed_ = false;
};

// Starts both engines with the same options and opens every transport.
class EnginePair {
 public:
  explicit EnginePair(const EnginePairConfig& config);
  EnginePair(const EnginePair&) = delete;
  EnginePair& operator=(const EnginePair&) = delete;

  // Null once every transport is connected, else what failed.
  const char* error() const { return error_; }
  PairHandler& client() { return client_; }

 private:
  // The benchmark thread's loop, when it had none and the client runs
  // there: an I/O loop, as the engine's service threads run; declared
  // first, so it outlives the engines.
  std::unique_ptr<base::MessageLoop> loop_;
  // Declared before the engines: they stop, and let go of the handlers,
  // first.
  PairHandler server_;
  PairHandler client_;
  IoESharedData server_engine_;
  IoESharedData client_engine_;
  const char* error_ = "not started";
};

// The timed loops. Each skips the benchmark with the reason when the pair did
// not connect or an answer did not come, and answers whether it ran to the
// end.
bool RunBatches(benchmark::State& state,
                EnginePair& pair,
                size_t transport,
                int count,
                int size);
bool RunPings(benchmark::State& state,
              EnginePair& pair,
              size_t transport,
              int size);

}  // namespace bench

#endif  // BENCH_SUPPORT_ENGINE_PAIR_H_
