// The conference client's module for net-render devices: hosts on the local
// network that announce themselves by multicast and offer video and audio
// sources and renders. The module finds the hosts on every interface, keeps
// the registry of hosts and devices, keeps a video connection (TCP) and an
// audio connection (reliable UDP, or raw UDP for datagram-audio hosts) to
// each host whose devices are registered, answers the hosts' requests and
// tells the engine client of the devices they announce and withdraw.
//
// Threads: made and destroyed on the user-interface thread, which also runs
// the business notification and the tasks that call the device callbacks.
// Everything of the network (the discovery sockets, the connections, the
// one-second check timer and the commands) runs on the thread of the
// network service the module is registered as; nothing is sent before that
// registration. The facade operations may come from any thread. Lock A
// guards the registry, the discovery settings and the service weak pointer;
// lock B the service record; A is always taken before B.
#ifndef MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_EXTERNAL_DEVICE_MODULE_H_
#define MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_EXTERNAL_DEVICE_MODULE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/lock.h"
#include "base/single_thread_task_runner.h"
#include "base/tick_clock.h"
#include "base/weak_ptr.h"
#include "core/aio/handler.h"
#include "core/aio/packet_buffer.h"
#include "core/aio/service_facets.h"
#include "core/vv/video/external_video_device.h"
#include "meeting/conference/client/externaldevice/external_device_callbacks.h"
#include "meeting/conference/client/externaldevice/net_render_registry.h"
#include "meeting/conference/common/business/business_observer.h"
#include "net/ip_endpoint.h"

namespace conf {

class BusinessHandler;
class ExternalSourceRegistrar;

// The session tags kept in a session's user value.
inline constexpr uint64_t kDiscoverySocketTag = 100;
inline constexpr uint64_t kPeerConnectionTag = 101;

// One interface address to open a discovery socket on.
struct DiscoveryInterface {
  net::IPAddress address;
  uint32_t interface_index = 0;
};
// The machine's interface addresses, read at each opening of the sockets.
using DiscoveryInterfaceSource =
    base::RepeatingCallback<std::vector<DiscoveryInterface>()>;
// Every address of every interface that is up, leaving out Bluetooth
// adapters.
std::vector<DiscoveryInterface> MachineDiscoveryInterfaces();

class ExternalDeviceModule : public aio::Handler,
                             public BusinessObserver,
                             public vv::VideoCaptureRunner {
 public:
  // `business`, when given, is observed for the end of the conference work
  // and outlives the module. `clock` (the network engine's service clock,
  // so that peer silence follows the check timer) outlives it too, and so
  // does `sources` (may be null), which takes the hosts' cameras.
  ExternalDeviceModule(BusinessHandler* business,
                       scoped_refptr<base::SingleThreadTaskRunner> ui_runner,
                       const base::TickClock* clock,
                       DiscoveryInterfaceSource interfaces,
                       ExternalSourceRegistrar* sources = nullptr);
  ExternalDeviceModule(const ExternalDeviceModule&) = delete;
  ExternalDeviceModule& operator=(const ExternalDeviceModule&) = delete;
  ~ExternalDeviceModule() override;

  // The client's identity towards the hosts.
  void SetOwnAccount(const std::string& account);

  // Facade operations 1 to 9.
  void SetDeviceCallbacks(const ExternalDeviceCallbacks& callbacks);
  // The first call stores the groups and the port and enables discovery;
  // later calls change nothing. Always 0.
  int32_t StartDiscovery(const std::string& ipv4_group,
                         const std::string& ipv6_group,
                         int32_t port);
  // A device id, or -1.
  int32_t AddPeerDevice(const ExternalDeviceInfo& info,
                        uint8_t caller_flag,
                        bool discovered,
                        bool datagram_audio);
  int32_t AddLocalDevice(const ExternalDeviceInfo& info, uint8_t caller_flag);
  int32_t RemoveDevice(uint16_t id);

  // Any thread. The packet's reference passes in; a key of all ones, or
  // one whose session is gone, releases it unsent.
  void ThreadSafeSendData(uint64_t key,
                          uint16_t command,
                          scoped_refptr<aio::PacketBuffer> packet);
  // Raw, without header, to the address the session is connected to.
  void ThreadSafeSendDataTo(uint64_t key,
                            scoped_refptr<aio::PacketBuffer> packet);
  // Both set `*key` to all ones before they return.
  void ThreadSafeCloseSession(uint64_t* key);
  // For discovery sockets: leaves the socket's group before closing it.
  void ThreadSafeCloseSessionEx(uint64_t* key);

  // vv::VideoCaptureRunner, for the cameras of hosts' video sources, from
  // the video module's threads: the host hears that the conference
  // captures (69) or stopped (70). Start is false while the module has no
  // service.
  bool StartVideoCapture(uint16_t device_id,
                         const vv::VideoFormat& format) override;
  void StopVideoCapture(uint16_t device_id) override;

  // The business notification of the end of the conference work is taken
  // up with the forwarding entries; the module observes the business
  // module from its construction on.

  // For tests: the peers as (address, announce port, video state, audio
  // state), and the number of open discovery sockets.
  struct PeerState {
    std::string address;
    int32_t announce_port = 0;
    int32_t video_state = 0;
    int32_t audio_state = 0;
  };
  std::vector<PeerState> GetPeerStates();
  size_t GetDiscoverySocketCount();
  // For tests: told on the service thread, with lock A held, of each
  // connect result of a peer's connection (true: video), after the module
  // took it.
  using ConnectResultCallback = base::RepeatingCallback<
      void(const PeerState& peer, bool video, int32_t result)>;
  void SetConnectResultCallbackForTesting(ConnectResultCallback callback);

 private:
  using SessionRef = scoped_refptr<aio::Session>;

  // aio::Handler, as InitHandler and UninitHandler.
  void OnInitialize(aio::IoEService* service,
                    aio::ServiceCallbacks* callbacks) override;
  void OnUninitialize() override;
  void InitHandler(aio::IoEService* service, aio::ServiceCallbacks* callbacks);
  void UninitHandler();

  // Service thread, lock A held unless said otherwise.
  void OnCheckTimer(int32_t id, const uint64_t& data);
  void OpenDiscoverySockets();
  void OpenDiscoverySocket(const DiscoveryInterface& interface);
  void ConnectPeer(NetRenderPeer* peer);
  void CheckPeerTimeouts();
  void SayGoodbye();
  void CloseAllSessions();
  void RemovePeer(NetRenderPeer* peer, const char* from_here);
  void HandleSessionClosed(const SessionRef& session);
  void OnSessionError(int32_t error, const SessionRef& session);
  void OnReceiveTimeout(const SessionRef& session);
  void OnSendCompleted(const SessionRef& session,
                       int32_t pending,
                       int32_t channel);
  void OnSessionConnected(int32_t result, const SessionRef& session);
  // A connection just connected: its timers, its receives, and what the
  // host is to hear again.
  void SetUpConnection(const SessionRef& session,
                       NetRenderPeer* peer,
                       bool audio);
  void OnSendIdle(const SessionRef& session);
  void OnDatagramCommand(const SessionRef& session,
                         uint16_t command,
                         const uint8_t* body,
                         uint32_t length,
                         const net::IPEndPoint& sender);
  void OnStreamCommand(const SessionRef& session,
                       uint16_t command,
                       const uint8_t* body,
                       uint32_t* length);
  void HandleDeviceProbeRequest(const SessionRef& session,
                                const uint8_t* body,
                                uint32_t length,
                                const net::IPEndPoint& sender);
  void HandleDeviceLeaveNotify(const net::IPEndPoint& sender);
  void HandleDeviceRequest(bool add,
                           const SessionRef& session,
                           const uint8_t* body,
                           uint32_t length,
                           const net::IPEndPoint& sender);
  void HandleAddVideoAnswer(const SessionRef& session,
                            const uint8_t* body,
                            uint32_t length);
  void HandleVideoSourceData(const SessionRef& session,
                             const uint8_t* body,
                             uint32_t length);
  void HandleAudioDatagram(const SessionRef& session,
                           const uint8_t* datagram,
                           uint32_t length);
  // A body that does not read: one warning at the session's bounded rate.
  void WarnMalformed(const SessionRef& session, uint16_t command);

  // Service thread, the capture runner's work.
  void SetCapturing(uint16_t device_id, bool capturing);

  // Lock A held; any thread.
  // The input devices of a new source, and their end: the camera leaves the
  // video module and is released; nothing is sent.
  void StartDeviceMedia(ExternalDeviceEntry* device);
  void StopDeviceMedia(ExternalDeviceEntry* device);
  void AnnounceMediaStop(NetRenderPeer* peer, ExternalDeviceEntry* device);
  void SendCommand(uint64_t key,
                   uint16_t command,
                   uint32_t capacity,
                   const std::function<void(base::ByteStream&)>& write);
  void SendControlDatagram(const NetRenderPeer& peer,
                           const ExternalDeviceEntry& device);
  // Service thread: the answer on a discovery socket.
  void SendDiscoveryAnswer(const SessionRef& session,
                           const net::IPEndPoint& to,
                           uint16_t command,
                           const std::function<void(base::ByteStream&)>& write);
  void PostToUi(const char* from_here, base::OnceClosure task);

  // User-interface thread.
  void NotifyDevice(bool announced, const ExternalDeviceInfo& info);
  void NotifyPeerGone(std::unique_ptr<NetRenderPeer> peer);

  bool OnServiceThread();
  // The thread-safe operations: at once on the service thread, else posted
  // there with the service weak pointer.
  void SendOnService(uint64_t key,
                     uint16_t command,
                     bool raw,
                     scoped_refptr<aio::PacketBuffer> packet);
  void CloseOnService(uint64_t* key, bool leave_group);
  // Service thread: the thread-safe operations' work.
  void SendNow(uint64_t key,
               uint16_t command,
               bool raw,
               scoped_refptr<aio::PacketBuffer> packet);
  void CloseNow(uint64_t key, bool leave_group);

  BusinessHandler* const business_;
  const scoped_refptr<base::SingleThreadTaskRunner> ui_runner_;
  const base::TickClock* const clock_;
  const DiscoveryInterfaceSource interfaces_;
  ExternalSourceRegistrar* const sources_;

  base::Lock lock_a_;
  base::Lock lock_b_;
  // Guarded by lock A.
  ExternalDeviceCallbacks callbacks_;
  std::string own_account_;
  bool discovery_enabled_ = false;
  uint16_t discovery_port_ = 7500;
  std::string ipv4_group_ = "239.255.0.1";
  std::string ipv6_group_ = "ff31::8000:1234";
  std::vector<uint64_t> discovery_sockets_;
  NetRenderRegistry registry_;
  ConnectResultCallback connect_result_for_testing_;
  // Made on the service thread, invalidated there when the service goes.
  std::unique_ptr<base::WeakPtrFactory<ExternalDeviceModule>> service_weak_;
  // Guarded by lock B: the service record, its thread and the weak pointer
  // that tasks posted there carry.
  std::unique_ptr<aio::ServiceFacets> service_;
  scoped_refptr<base::SingleThreadTaskRunner> service_runner_;
  base::WeakPtr<ExternalDeviceModule> service_weak_ptr_;

  base::WeakPtr<ExternalDeviceModule> ui_weak_ptr_;
  base::WeakPtrFactory<ExternalDeviceModule> ui_weak_{this};
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_EXTERNAL_DEVICE_MODULE_H_
