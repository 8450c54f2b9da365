// The network half of a data module: owns the module's data channels,
// chooses a data server of its kind from the access server's run state
// (resolve, probe, the room's selection rule), connects and logs every
// channel in, keeps the channels alive, passes received messages to the
// module and sends the module's messages on logged-in channels. After a
// failure it closes the set and selects again on the next second.
//
// Every channel sends its keep-alive every 5 s whatever else it sends: the
// data servers answer keep-alives and may send nothing else, so a channel
// that only sends (a lone speaker or presenter) hears its server only
// through those answers, and its 30 s receive time-out would otherwise
// close a busy channel. Time is the service's clock (core/aio/
// service_clock.h), which a test can drive by hand.
//
// Lives on the service thread of the module's network service: created,
// called and destroyed there. Every callback bound into the service holds a
// weak pointer, so an event that arrives after the handler is gone does
// nothing.
#ifndef MEETING_CONFERENCE_COMMON_DATA_MODULE_DATA_MODULE_AIO_HANDLER_H_
#define MEETING_CONFERENCE_COMMON_DATA_MODULE_DATA_MODULE_AIO_HANDLER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/callback.h"
#include "base/sequence_checker.h"
#include "base/single_thread_task_runner.h"
#include "base/tick_clock.h"
#include "base/time.h"
#include "base/weak_ptr.h"
#include "core/aio/handler.h"
#include "core/aio/packet_buffer.h"
#include "core/aio/service_facets.h"
#include "meeting/conference/common/data_module/data_channel.h"
#include "meeting/conference/common/data_module/data_module_types.h"

namespace conf {

// Selection states of the handler.
enum DataSelectionState : int32_t {
  kSelectionNone = 0,
  kSelectionProbing = 1,
  kSelectionSelected = 2,
};

// Channel states (the session wrapper's).
enum DataChannelState : int32_t {
  kChannelIdle = 0,
  kChannelConnecting = 3,
  kChannelConnected = 6,
  kChannelLoggedIn = 8,
};

inline constexpr int32_t kDataReceiveTimeoutMs = 30000;
inline constexpr int32_t kDataKeepAliveMs = 5000;
// The session timer of the handler's own that sends a channel's keep-alive.
inline constexpr int32_t kDataKeepAliveTimerId = 0;

class DataModuleAioHandler {
 public:
  // Called on the service thread. A business event handed over directly
  // (on the service thread) runs with the data module's lock held, so an
  // observer call made from it must not call the module's operations that
  // take the lock (SendData and the like); post them instead.
  class Observer {
   public:
    virtual void OnChannelClosed(int32_t index) = 0;
    // The login answer 0 arrived; `reliable_udp`: the session runs over
    // reliable UDP.
    virtual void OnChannelAuthCompleted(int32_t index, bool reliable_udp) = 0;
    virtual void OnChannelSendCompleted(int32_t index, int32_t queued) = 0;
    virtual void OnReceiveMessage(int32_t index,
                                  uint16_t id,
                                  const uint8_t* body,
                                  uint32_t length) = 0;
    // The channel's login was refused with `result`; the channel is closed.
    virtual void OnChannelLoginFailed(int32_t /*index*/, int32_t /*result*/) {}

   protected:
    virtual ~Observer() = default;
  };

  using SelectServerCallback =
      base::RepeatingCallback<void(int32_t, const SelectedDataServer&)>;
  using TickCallback =
      base::RepeatingCallback<void(const base::TimeDelta&, uint32_t)>;

  DataModuleAioHandler(Observer* observer,
                       int32_t kind,
                       int32_t channel_count,
                       base::TimeDelta tick_interval);
  DataModuleAioHandler(const DataModuleAioHandler&) = delete;
  DataModuleAioHandler& operator=(const DataModuleAioHandler&) = delete;
  virtual ~DataModuleAioHandler();

  void Initialize(aio::IoEService* service,
                  aio::ServiceCallbacks* callbacks,
                  SelectServerCallback select_server,
                  TickCallback tick);
  void Shutdown();
  // The service's task runner; null once the service is dropped.
  scoped_refptr<base::SingleThreadTaskRunner> GetTaskRunner();

  // Business events (the handler owns the records passed).
  void OnStartwork(std::unique_ptr<DataModuleStartInfo> info);
  void OnStopwork();
  void OnStartOptionsChanged(std::unique_ptr<DataModuleStartInfo> info);
  void OnClusterGroupChanged(std::unique_ptr<QAccessServerRunState> state);
  void OnDataServerOnline(std::unique_ptr<QDataServerRunState> server);
  void OnDataServerOffline(std::unique_ptr<QDataServerRunState> server);
  void UpdateServerAttendeeCount(int32_t id, int32_t type, int32_t count);

  void SwitchServer(std::unique_ptr<DataServerDescription> description);
  void EnableConnectServer(bool enable);
  // Send on a logged-in channel; false (the packet released) otherwise.
  bool SendData(int32_t index,
                uint16_t id,
                scoped_refptr<aio::PacketBuffer> packet);
  // As SendData, as a datagram of a reliable-UDP session.
  bool SendDataTo(int32_t index,
                  uint16_t id,
                  scoped_refptr<aio::PacketBuffer> packet);
  void SetSendBandwidthControl(bool enable, int32_t rate);
  void SetRecvBandwidthControl(bool enable, int32_t rate);

  virtual std::unique_ptr<DataChannel> CreateChannel() = 0;
  virtual uint16_t GetLoginCommand() const = 0;
  virtual uint16_t GetLoginAnswerCommand() const = 0;
  virtual uint16_t GetKeepAliveCommand() const = 0;
  virtual bool UsesTcpOnly() const { return true; }

  // "voice_mgr", "video_mgr", ... for the handler's kind.
  static const char* KindName(int32_t kind);

  int32_t kind() const { return kind_; }
  int32_t channel_count() const { return channel_count_; }
  int32_t selection_state() const { return selection_state_; }
  // A host resolution of the candidates is under way.
  bool resolving() const { return resolve_id_ != -1; }
  int32_t channel_state(int32_t index) const;
  const SelectedDataServer& selected_server() const { return selected_; }
  const std::vector<SelectedDataServer>& candidates() const {
    return candidates_;
  }
  bool started() const { return started_; }
  bool reliable_udp_preferred() const { return prefer_reliable_udp_; }
  bool connect_enabled() const { return connect_enabled_; }
  uint32_t tick_count() const { return tick_count_; }
  const DataChannel* channel(int32_t index) const;
  // The handler's own copy of the start record; null before the start.
  const DataModuleStartInfo* start_record() const { return start_.get(); }
  // Null before Initialize and after Shutdown.
  aio::IoEService* service() const {
    return facets_ ? facets_->service() : nullptr;
  }

 private:
  using SessionRef = scoped_refptr<aio::Session>;

  // Service callbacks.
  void OnTimer(int32_t id, const uint64_t& user_value);
  void OnHostResolved(int32_t id,
                      const std::vector<aio::ResolvedHost>& results,
                      const uint64_t& user_data);
  void OnTestResult(int32_t id,
                    const std::vector<aio::TestResult>& results,
                    int32_t best,
                    const uint64_t& user_data,
                    int32_t failed);
  void OnStreamPdu(const SessionRef& session,
                   uint16_t id,
                   const uint8_t* body,
                   uint32_t* length);
  void OnDatagramPdu(const SessionRef& session,
                     uint16_t id,
                     const uint8_t* body,
                     uint32_t length,
                     const net::IPEndPoint& from);
  void OnSendCompleted(const SessionRef& session,
                       int32_t queued,
                       int32_t channel);
  void OnReceiveTimeout(const SessionRef& session);
  void OnSessionTimer(const SessionRef& session, int32_t id);
  void OnConnect(int32_t result, const SessionRef& session);
  void OnError(int32_t error, const SessionRef& session);

  void OnceASecond();
  void ResolveServers();
  // After the start record's run state was replaced.
  void OnRunStateReplaced();
  bool TryConnect();
  void ConnectAll();
  bool ConnectChannel(int32_t index);
  void SendLogin(int32_t index);
  void OnChannelBroken(int32_t index);
  void CloseChannel(int32_t index);
  void CloseAll();
  // Cancels resolution and probe and returns to selection state 0.
  void ResetSelection();
  void CancelProbe();
  // The index of the channel whose session this is, or -1.
  int32_t ChannelOf(const SessionRef& session) const;
  uint64_t UserData() const;
  uint32_t ConferenceId() const;
  bool SendOn(int32_t index,
              uint16_t id,
              scoped_refptr<aio::PacketBuffer> packet,
              bool datagram);

  Observer* const observer_;
  const int32_t kind_;
  const int32_t login_value_ = 0;
  const int32_t channel_count_;
  const base::TimeDelta tick_interval_;
  std::vector<std::unique_ptr<DataChannel>> channels_;
  bool connect_enabled_ = true;
  uint32_t tick_count_ = 0xFFFFFFFFu;
  bool started_ = false;
  bool prefer_reliable_udp_ = true;
  bool candidates_resolved_ = false;
  SelectServerCallback select_server_;
  TickCallback tick_;
  std::unique_ptr<aio::ServiceFacets> facets_;
  // The service's clock (the monotonic one without a service), so that the
  // login retry follows the same time as the service's timers.
  const base::TickClock* clock_;
  std::unique_ptr<DataModuleStartInfo> start_;
  int32_t failed_probes_ = 0;
  int32_t selection_state_ = kSelectionNone;
  int32_t probe_id_ = -1;
  int32_t resolve_id_ = -1;
  std::optional<SelectedDataServer> broken_;
  SelectedDataServer selected_;
  std::vector<SelectedDataServer> candidates_;

  SEQUENCE_CHECKER(sequence_checker_);
  base::WeakPtrFactory<DataModuleAioHandler> weak_factory_{this};

 public:
  base::WeakPtr<DataModuleAioHandler> GetWeakPtr() {
    return weak_factory_.GetWeakPtr();
  }
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_DATA_MODULE_DATA_MODULE_AIO_HANDLER_H_
