// The common base of the client modules that carry conference media over
// data servers (voice, video, whiteboard, screen share, file share).
//
// A data module is the handler of a network service of its own: when the
// service starts, OnInitialize runs on the service thread and makes the
// module's channel handler, which owns the channels and everything that
// touches them. The business module tells the module (on the user-interface
// thread) when work starts and stops and when data servers come and go; the
// module hands each event to the channel handler on the service thread by
// the run-or-post rule: called on the service thread it calls the handler
// directly, elsewhere it posts a task bound to the handler's weak pointer.
// Media threads send through the same rule. A lock guards only the handler
// pointer and its service's task runner. The server that the handler selected
// comes back to the thread that made the module.
//
// Threads: construct, destroy, business events, data-server observers and
// the selected server on the creating (user-interface) thread; OnInitialize,
// OnUninitialize, OnHandlerTimer and the channel observer calls on the
// service thread; the send, rate and task operations and the byte totals on
// any thread.
#ifndef MEETING_CONFERENCE_COMMON_DATA_MODULE_DATA_MODULE_H_
#define MEETING_CONFERENCE_COMMON_DATA_MODULE_DATA_MODULE_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/callback.h"
#include "base/lock.h"
#include "base/observer_list.h"
#include "base/sequence_checker.h"
#include "base/single_thread_task_runner.h"
#include "base/weak_ptr.h"
#include "core/aio/handler.h"
#include "core/aio/packet_buffer.h"
#include "core/jbase/byte_stream.h"
#include "meeting/conference/common/conf_records.h"
#include "meeting/conference/common/data_module/data_module_aio_handler.h"
#include "meeting/conference/common/data_module/data_module_types.h"

namespace conf {

class ConfSharedDataInterface;

class DataModule : public aio::Handler, public DataModuleAioHandler::Observer {
 public:
  class DataServerObserver {
   public:
    virtual void OnDataServerStateChanged() = 0;
    virtual void OnDataServerAttendeeChanged(int32_t id,
                                             int32_t kind,
                                             int32_t count) = 0;
    virtual void OnDataServerSelected(int32_t id,
                                      int32_t kind,
                                      const std::string& address,
                                      int32_t port) = 0;

   protected:
    virtual ~DataServerObserver() = default;
  };

  // The constructing thread must have a task runner.
  explicit DataModule(ConfSharedDataInterface* shared_data);
  DataModule(const DataModule&) = delete;
  DataModule& operator=(const DataModule&) = delete;
  virtual ~DataModule();

  // aio::Handler, on the service thread.
  void OnInitialize(aio::IoEService* service,
                    aio::ServiceCallbacks* callbacks) override;
  void OnUninitialize() override;

  // Hooks of the media.
  virtual void FillRemoteMonitor(QConfRemoteMonitor* /*monitor*/) {}
  virtual void OnModuleStartwork() {}
  // Before the channels close at the stop of work, while a module can still
  // send its goodbye; on the creating thread.
  virtual void OnModuleStopping() {}
  virtual void OnModuleStopwork() {}
  virtual void OnHandlerTimer(const base::TimeDelta& /*interval*/,
                              uint32_t /*tick_count*/) {}
  virtual std::unique_ptr<DataModuleAioHandler> CreateAioHandler() = 0;
  // A send that was posted to the service thread and found its channel not
  // logged in (or gone); on the service thread. Sends made on the service
  // thread answer false instead.
  virtual void OnSendDropped(int32_t /*index*/, uint16_t /*id*/) {}

  // Business events, on the creating thread.
  void OnStartwork(const DataModuleStartInfo& info);
  void OnStopwork();
  void OnStartOptionsChanged(const DataModuleStartInfo& info);
  void OnClusterGroupChanged(const QAccessServerRunState& state);
  void OnDataServerOnline(const QDataServerRunState& server);
  void OnDataServerOffline(const QDataServerRunState& server);
  void OnDateServerAttendeeChanged(int32_t id, int32_t kind, int32_t count);

  void AddDataServerObserver(DataServerObserver* observer);
  void RemoveDataServerObserver(DataServerObserver* observer);

  // Any thread.
  void LimitingSendRate(bool enable, int32_t rate);
  void LimitingRecvRate(bool enable, int32_t rate);
  void SwitchServer(std::unique_ptr<DataServerDescription> description);
  // False when the packet certainly went nowhere: no handler, or (on the
  // service thread) a channel that is not logged in. A posted send that
  // fails later is reported through OnSendDropped.
  bool SendData(int32_t index,
                uint16_t id,
                scoped_refptr<aio::PacketBuffer> packet);
  // Voice over reliable UDP: a datagram 904 on channel 0.
  bool SendDataTo(scoped_refptr<aio::PacketBuffer> packet);
  void EnableConnectServer(bool enable);
  // Runs `task` on the service thread (at once when called there) while the
  // handler exists; false when there is none or the post failed.
  bool PostTaskToAioThread(base::OnceClosure task);

  // The screen-share registrations on channel 0 (conference id, sharer):
  // 1094 the own share starts, 1096 it stops, 1098 viewing another
  // attendee's share starts, 1100 it stops. Any thread; false as SendData.
  bool SendScreenShareCommand1094(const QConfScreenSharer& sharer);
  bool SendScreenShareCommand1096(const QConfScreenSharer& sharer);
  bool SendScreenShareCommand1098(const QConfScreenSharer& sharer);
  bool SendScreenShareCommand1100(const QConfScreenSharer& sharer);

  // Called by the handler on the service thread when channel 0 connected.
  void OnSelectServer(int32_t kind, const SelectedDataServer& server);

  void AddSentBytes(double bytes);
  void AddReceivedBytes(double bytes);
  double sent_total() const { return sent_total_.load(); }
  double received_total() const { return received_total_.load(); }

  // The server last reported as selected; creating thread.
  const SelectedDataServer& selected_server() const { return selected_; }
  ConfSharedDataInterface* shared_data() const { return shared_data_; }
  // Whether a channel handler exists (any thread).
  bool HasAioHandler();
  // The handler, for tests that read it on the service thread.
  DataModuleAioHandler* GetAioHandlerForTesting();

 protected:
  // Builds a command in a packet buffer of the data-channel size (8 header
  // bytes left free) and sends it by SendData. False, with nothing sent,
  // when the body does not fit.
  bool SendCommand(int32_t index,
                   uint16_t id,
                   const std::function<void(base::ByteStream&)>& write);
  // The conference id and the own identity from the shared data (0 and
  // none without shared data).
  uint32_t ConferenceIdForCommands() const;
  std::unique_ptr<ConfAttendeeBase> OwnIdentityForCommands() const;

 private:
  // The run-or-post rule. `direct` runs on the service thread with the
  // handler; `post` makes the task for the service thread from the weak
  // handler pointer. With `unlock_first` the lock is released before the
  // direct call. Answers whether a handler was present.
  template <typename Direct, typename Post>
  bool RunOrPost(const char* name, bool unlock_first, Direct direct, Post post);
  void StoreSelectedServer(int32_t kind, const SelectedDataServer& server);
  void NotifyStateChanged();

  const scoped_refptr<base::SingleThreadTaskRunner> creation_runner_;
  std::atomic<double> sent_total_{0};
  std::atomic<double> received_total_{0};
  SelectedDataServer selected_;
  ConfSharedDataInterface* const shared_data_;
  base::Lock lock_;
  std::unique_ptr<DataModuleAioHandler> handler_;     // guarded by lock_
  base::WeakPtr<DataModuleAioHandler> weak_handler_;  // guarded by lock_
  // The handler's service thread, kept beside the handler so that other
  // threads never read the handler's own state; dropped before the
  // handler shuts down, after which hand-overs count as absent.
  scoped_refptr<base::SingleThreadTaskRunner> service_runner_;  // lock_
  base::ObserverList<DataServerObserver> observers_;
  SEQUENCE_CHECKER(creation_sequence_);
  base::WeakPtrFactory<DataModule> weak_factory_{this};
  // Made with the module, bound into the hop back to the creating thread.
  const base::WeakPtr<DataModule> weak_self_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_DATA_MODULE_DATA_MODULE_H_
