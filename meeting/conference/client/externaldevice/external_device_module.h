// The conference client's module for net-render devices: hosts on the local
// network that announce themselves by multicast and offer video and audio
// sources and renders. The module finds the hosts on every interface, keeps
// the registry of hosts and devices, keeps a video connection (TCP) and an
// audio connection (reliable UDP, or raw UDP for datagram-audio hosts) to
// each host whose devices are registered, answers the hosts' requests and
// tells the engine client of the devices they announce and withdraw. The
// hosts' cameras and microphones become sources of the conference; the
// conference's encoded video and its voice are forwarded to the hosts'
// screens and loudspeakers, one by one or following the room's previews
// and speakers; and engine clients may tap the same media.
//
// Threads: made and destroyed on the user-interface thread, which also runs
// the business notification and the tasks that call the device callbacks.
// Everything of the network (the discovery sockets, the connections, the
// one-second check timer and the commands) runs on the thread of the
// network service the module is registered as; nothing is sent before that
// registration. The facade operations may come from any thread. Lock A
// guards the registry, the discovery settings and the service weak pointer;
// lock B the service record; A is always taken before B. The media taps
// run on the video and voice modules' threads under those modules' locks:
// they take only lock B (to post to the service thread) or lock C (to read
// the engine client's media callbacks), never lock A.
#ifndef MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_EXTERNAL_DEVICE_MODULE_H_
#define MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_EXTERNAL_DEVICE_MODULE_H_

#include <atomic>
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
#include "core/vv/voice/external_audio_device_interface.h"
#include "meeting/conference/client/externaldevice/external_device_callbacks.h"
#include "meeting/conference/client/externaldevice/media_tap_entry.h"
#include "meeting/conference/client/externaldevice/net_render_registry.h"
#include "meeting/conference/common/business/business_observer.h"
#include "net/ip_endpoint.h"

namespace conf {

class BusinessHandler;
class ConferenceMedia;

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

// The bound of a forwarding entry's frame queue while its host is slow or
// unreachable: past either limit the queue is emptied and waits for the
// next key frame, which the video module is asked for.
struct VideoQueueLimits {
  size_t frames = 300;
  size_t bytes = 16 * 1024 * 1024;
};

class ExternalDeviceModule : public aio::Handler,
                             public BusinessObserver,
                             public vv::DeviceUsageObserver,
                             public vv::VideoCaptureRunner {
 public:
  // `business`, when given, is observed for the end of the conference work
  // and outlives the module. `clock` (the network engine's service clock,
  // so that peer silence follows the check timer) outlives it too, and so
  // does `media` (may be null: no sources, nothing to forward or tap),
  // the conference's video and voice.
  ExternalDeviceModule(BusinessHandler* business,
                       scoped_refptr<base::SingleThreadTaskRunner> ui_runner,
                       const base::TickClock* clock,
                       DiscoveryInterfaceSource interfaces,
                       ConferenceMedia* media = nullptr);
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
  // Feed a local source (bit 15 clear) of the matching kind and format:
  // 0 once handed to its input device, else -1. PCM goes with the
  // description's sample rate and channels; encoded sound is a frame list
  // lasting (count + 1) x 30 time units; encoded video a media payload;
  // pictures go with the description's pixel format.
  int32_t PushAudioFrame(uint16_t id, const uint8_t* data, int32_t length);
  int32_t PushAudioStream(uint16_t id,
                          const uint8_t* data,
                          int32_t length,
                          int32_t duration_count);
  int32_t PushVideoFrame(uint16_t id,
                         const uint8_t* data,
                         size_t size,
                         int32_t value,
                         int32_t width,
                         int32_t height,
                         int32_t stride);
  int32_t PushVideoStream(uint16_t id,
                          const uint8_t* data,
                          int32_t length,
                          bool key_frame);

  // Facade operations 10 to 17, for a host's video render (kind 2, not
  // raw): 0 done, -1 refused. Mode 0 takes the Add and Remove operations;
  // the Allow operations put a device without entries into mode 3 (the
  // previewed own cameras and the shown remote videos) or 1 (the shown
  // remote videos), undone by the matching Disable.
  int32_t AddLocalVideoEncodedFrameToNetRender(uint16_t id, uint32_t video_id);
  int32_t RemoveLocalVideoEncodedFrameToNetRender(uint16_t id,
                                                  uint32_t video_id);
  int32_t AddRemoteVideoToNetRender(uint16_t id,
                                    const std::string& account,
                                    uint32_t video_id);
  int32_t RemoveRemoteVideoToNetRender(uint16_t id,
                                       const std::string& account,
                                       uint32_t video_id);
  int32_t AllowPreviewVideosToNetRender(uint16_t id);
  int32_t DisableVideosToNetRender(uint16_t id);
  int32_t AllowRemoteVideosToNetRender(uint16_t id);
  int32_t DisableRemoteVideosToNetRender(uint16_t id);
  // Facade operations 18 to 25, for a host's audio render (kind 3, not
  // raw), which gets the encoded voice. Mode 3 (voice data) follows
  // the own voice and the speakers, mode 1 the speakers; they are undone
  // by DisableVoicesToNetRender and DisableVoiceDataToNetRender.
  int32_t AddLocalVoiceDataToNetRender(uint16_t id);
  int32_t RemoveLocalVoiceToNetRender(uint16_t id);
  int32_t AddRemoteVoiceDataToNetRender(uint16_t id,
                                        const std::string& account);
  int32_t RemoveRemoteVoiceToNetRender(uint16_t id, const std::string& account);
  int32_t AllowVoiceDataToNetRender(uint16_t id);
  int32_t DisableVoicesToNetRender(uint16_t id);
  int32_t AllowRemoteVoicesToNetRender(uint16_t id);
  int32_t DisableVoiceDataToNetRender(uint16_t id);

  // Facade operations 26 to 41: the engine client's taps, each unit handed
  // to media callback 2 to 9 with the two values given. -1 for a tap that
  // exists already, an account without attendee record, or (removing) no
  // such tap.
  int32_t AddLocalVideoEncodedFrameTap(uint32_t video_id,
                                       int32_t ctx_a,
                                       int32_t ctx_b);
  int32_t RemoveLocalVideoEncodedFrameTap(uint32_t video_id);
  int32_t AddRemoteVideoEncodedFrameTap(const std::string& account,
                                        uint32_t video_id,
                                        int32_t ctx_a,
                                        int32_t ctx_b);
  int32_t RemoveRemoteVideoEncodedFrameTap(const std::string& account,
                                           uint32_t video_id);
  // Decoded pictures: the video module takes these without delivering.
  int32_t AddLocalVideoFrameTap(uint32_t video_id,
                                int32_t ctx_a,
                                int32_t ctx_b);
  int32_t RemoveLocalVideoFrameTap(uint32_t video_id);
  int32_t AddRemoteVideoFrameTap(const std::string& account,
                                 uint32_t video_id,
                                 int32_t ctx_a,
                                 int32_t ctx_b);
  int32_t RemoveRemoteVideoFrameTap(const std::string& account,
                                    uint32_t video_id);
  int32_t AddLocalVoiceEncodedStreamTap(int32_t ctx_a, int32_t ctx_b);
  int32_t RemoveLocalVoiceEncodedStreamTap();
  int32_t AddRemoteVoiceEncodedStreamTap(const std::string& account,
                                         int32_t ctx_a,
                                         int32_t ctx_b);
  int32_t RemoveRemoteVoiceEncodedStreamTap(const std::string& account);
  int32_t AddLocalVoiceL16DataTap(int32_t ctx_a, int32_t ctx_b);
  int32_t RemoveLocalVoiceL16DataTap();
  int32_t AddRemoteVoiceL16DataTap(const std::string& account,
                                   int32_t ctx_a,
                                   int32_t ctx_b);
  int32_t RemoveRemoteVoiceL16DataTap(const std::string& account);

  // The engine's notices of previews and speaking, on the hub's thread:
  // each becomes a task on the user-interface thread that the devices in
  // a following mode take up (and that does nothing once the module is
  // gone).
  void OnLocalPreviewStateChanged(uint32_t video_id, bool previewing);
  void OnRemotePreviewStateChanged(const std::string& account,
                                   uint32_t video_id,
                                   bool shown);
  void OnLocalSpeakStateChanged();
  void OnRemoteSpeakStateChanged(const std::string& account);

  void SetVideoQueueLimits(const VideoQueueLimits& limits);
  // The bounds of the registry; limits already passed are kept to from the
  // next peer or device on.
  void SetRegistryLimits(const NetRenderLimits& limits);
  // What the registry's bounds turned away since the module was made.
  struct RegistryStatistics {
    // Peers without registered devices that gave way to a new one.
    int64_t evicted_peers = 0;
    // New peers not taken: the registry was full of registered ones.
    int64_t refused_peers = 0;
    // Add requests not answered or announced: the peer had its limit.
    int64_t refused_devices = 0;
    // Good-bye datagrams left unsent when the module's end ran out of
    // time.
    int64_t goodbyes_unsent = 0;
  };
  RegistryStatistics GetRegistryStatistics();
  // For tests: the pauses of the good-bye at the module's end go to
  // `pause` instead of sleeping (on the service thread, without the
  // module's locks).
  using PauseCallback = base::RepeatingCallback<void(base::TimeDelta)>;
  void SetGoodbyePauseForTesting(PauseCallback pause);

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
  // vv::DeviceUsageObserver, the capture runner of the hosts' microphones,
  // from the voice engine's threads: the host hears 132 or 133, or the
  // control datagram in datagram-audio mode.
  void OnDeviceUsageStarted(uint16_t device_id) override;
  void OnDeviceUsageStopped(uint16_t device_id) override;

  // BusinessObserver, user-interface thread: the conference work ended;
  // the entries the forwarding modes made go, the modes stay.
  void OnStopwork() override;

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
  // For tests: the forwarding state of a render device (entries and their
  // queues), the most sends seen queued on a video session when a frame
  // went out, and how often a queue overflowed.
  struct RenderState {
    uint32_t video_mode = 0;
    uint32_t voice_mode = 0;
    size_t video_entries = 0;
    size_t ready_entries = 0;
    size_t voice_entries = 0;
    size_t queued_frames = 0;
    size_t queued_bytes = 0;
  };
  RenderState GetRenderState(uint16_t id);
  // For tests: the microphone of a sound source, or null.
  vv::ExternalAudioDeviceInterface* GetMicrophoneForTesting(uint16_t id);
  int32_t max_pending_at_send() const { return max_pending_at_send_; }
  // Frames the service thread took up for forwarding.
  int64_t frames_handled() const { return frames_handled_; }
  int64_t queue_overflows() const { return queue_overflows_; }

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
  // Where the good-bye goes: each discovered peer through each discovery
  // socket of its family. Lock A held.
  struct GoodbyeTarget {
    SessionRef socket;
    net::IPEndPoint to;
  };
  std::vector<GoodbyeTarget> GoodbyeTargets();
  // Without lock A, so that nothing waits on the pauses: the whole list
  // twice, paced, within a bounded time.
  void SayGoodbye(const std::vector<GoodbyeTarget>& targets,
                  const std::string& own_account);
  // Lock A held: room for one more peer, a silent unregistered one evicted
  // when the registry is full. False when every peer is registered.
  bool MakeRoomForPeer();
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
  void HandleAudioSourceData(const SessionRef& session,
                             const uint8_t* body,
                             uint32_t length);
  void HandleAudioDatagram(const SessionRef& session,
                           const uint8_t* datagram,
                           uint32_t length);
  // A body that does not read: one warning at the session's bounded rate.
  void WarnMalformed(const SessionRef& session, uint16_t command);

  // Service thread, the capture runners' work.
  void SetCapturing(uint16_t device_id, bool capturing);
  void SetAudioCapturing(uint16_t device_id, bool capturing);
  // Posts the capture runners' work with the service weak pointer; false
  // without a service.
  bool PostCapture(void (ExternalDeviceModule::*work)(uint16_t, bool),
                   uint16_t device_id,
                   bool capturing);

  // Lock A held: a source's input devices fed (incoming media and pushes).
  static void FeedAudioFrame(ExternalDeviceEntry* device,
                             const uint8_t* pcm,
                             size_t size);
  static void FeedAudioFrameList(ExternalDeviceEntry* device,
                                 int32_t duration_count,
                                 const uint8_t* list,
                                 size_t size);
  static void FeedVideoPayload(ExternalDeviceEntry* device,
                               bool key_frame,
                               const uint8_t* payload,
                               size_t size);
  // The local source `id` when it has the kind and the raw bit, else null.
  ExternalDeviceEntry* FindPushTarget(uint16_t id, int32_t kind, bool raw);

  // Video forwarding (external_device_module_video_forwarding.cc), lock A
  // held unless said otherwise. The render device of `id` with its peer, or
  // null.
  NetRenderRegistry::Found FindRender(uint16_t id, int32_t kind);
  // Takes lock A: `act` on the render of `id` and kind when its forwarding
  // mode of that kind is `mode` (and it has no entries of that kind when
  // `without_entries`); else -1.
  using RenderAction =
      std::function<int32_t(NetRenderPeer*, ExternalDeviceEntry*)>;
  int32_t WithRender(uint16_t id,
                     int32_t kind,
                     uint32_t mode,
                     bool without_entries,
                     const RenderAction& act);
  // Takes lock A: the mode from `from` to `to`, filling the device as the
  // new mode follows, or emptying it for 0.
  int32_t SwitchVideoMode(uint16_t id, uint32_t from, uint32_t to);
  int32_t SwitchVoiceMode(uint16_t id, uint32_t from, uint32_t to);
  void FillVideoEntries(NetRenderPeer* peer, ExternalDeviceEntry* device);
  void FillVoiceEntries(NetRenderPeer* peer, ExternalDeviceEntry* device);
  int32_t AddLocalVideoEntry(NetRenderPeer* peer,
                             ExternalDeviceEntry* device,
                             uint32_t video_id);
  int32_t AddRemoteVideoEntry(NetRenderPeer* peer,
                              ExternalDeviceEntry* device,
                              const std::string& account,
                              uint32_t video_id);
  int32_t RemoveLocalVideoEntry(NetRenderPeer* peer,
                                ExternalDeviceEntry* device,
                                uint32_t video_id);
  int32_t RemoveRemoteVideoEntry(NetRenderPeer* peer,
                                 ExternalDeviceEntry* device,
                                 const std::string& account,
                                 uint32_t video_id);
  void RemoveAllVideoEntries(NetRenderPeer* peer, ExternalDeviceEntry* device);
  void WithdrawVideoEntry(NetRenderVideoEntry* entry);
  void SendAddVideo(const NetRenderPeer& peer,
                    const ExternalDeviceEntry& device,
                    const NetRenderVideoEntry& entry);
  void SendRemoveVideo(const NetRenderPeer& peer,
                       const ExternalDeviceEntry& device,
                       const NetRenderVideoEntry& entry);
  // Sends the entry's oldest frame when the host's video session has at
  // most 4 sends queued.
  void SendQueuedFrame(NetRenderPeer* peer, NetRenderVideoEntry* entry);
  void DrainVideoQueues(NetRenderPeer* peer);
  // Media threads: the frame hops; service thread: the frame's task.
  void OnLocalVideoEncodedFrameWithNet(uint16_t device_id,
                                       uint32_t video_id,
                                       const MediaStream& frame);
  void OnRemoteVideoEncodedFrameWithNet(uint16_t device_id,
                                        const std::string& account,
                                        uint32_t video_id,
                                        const MediaStream& frame);
  void ForwardVideoFrame(uint16_t device_id,
                         bool local,
                         const std::string& account,
                         uint32_t video_id,
                         const MediaStream& frame);
  // User-interface thread, the preview tasks.
  void FollowLocalPreview(uint32_t video_id, bool previewing);
  void FollowRemotePreview(const std::string& account,
                           uint32_t video_id,
                           bool shown);

  // Voice forwarding (external_device_module_voice_forwarding.cc), lock A
  // held.
  int32_t AddLocalVoiceEntry(NetRenderPeer* peer, ExternalDeviceEntry* device);
  int32_t AddRemoteVoiceEntry(NetRenderPeer* peer,
                              ExternalDeviceEntry* device,
                              const std::string& account);
  int32_t RemoveLocalVoiceEntry(NetRenderPeer* peer,
                                ExternalDeviceEntry* device);
  int32_t RemoveRemoteVoiceEntry(NetRenderPeer* peer,
                                 ExternalDeviceEntry* device,
                                 const std::string& account);
  void RemoveAllVoiceEntries(NetRenderPeer* peer, ExternalDeviceEntry* device);
  void RegisterVoiceEntry(const ExternalDeviceEntry& device,
                          NetRenderVoiceEntry* entry,
                          const std::string& account);
  void WithdrawVoiceEntry(NetRenderVoiceEntry* entry);
  void SendAddVoice(const NetRenderPeer& peer,
                    const ExternalDeviceEntry& device,
                    const NetRenderVoiceEntry& entry);
  // Media threads: the packet hops; service thread: the packet's task.
  void OnVoicePacketWithNet(uint16_t device_id,
                            bool local,
                            const std::string& account,
                            int32_t first_word,
                            int32_t second_word,
                            scoped_refptr<base::RefCountedMemory> payload);
  void ForwardVoicePacket(uint16_t device_id,
                          bool local,
                          const std::string& account,
                          int32_t first_word,
                          int32_t second_word,
                          scoped_refptr<base::RefCountedMemory> payload);
  void FollowLocalSpeaking();
  void FollowRemoteSpeaking(const std::string& account);

  // Media taps (external_device_module_taps.cc), lock A held.
  MediaTapEntry* FindVideoTap(bool local,
                              bool raw,
                              const std::string& account,
                              uint32_t video_id);
  MediaTapEntry* FindVoiceTap(bool local, bool raw, const std::string& account);
  int32_t AddVideoTap(bool local,
                      bool raw,
                      const std::string& account,
                      uint32_t video_id,
                      int32_t ctx_a,
                      int32_t ctx_b);
  int32_t RemoveVideoTap(bool local,
                         bool raw,
                         const std::string& account,
                         uint32_t video_id);
  int32_t AddVoiceTap(bool local,
                      bool raw,
                      const std::string& account,
                      int32_t ctx_a,
                      int32_t ctx_b);
  int32_t RemoveVoiceTap(bool local, bool raw, const std::string& account);
  void WithdrawTap(MediaTapEntry* tap, bool video);
  // Media threads, lock C only.
  ExternalDeviceCallbacks MediaCallbacks();

  // Lock A held; any thread.
  // The input devices of a new source, and their end: the camera leaves the
  // video module and is released; nothing is sent.
  void StartDeviceMedia(ExternalDeviceEntry* device);
  // Sources: the input devices leave the conference and go; renders: the
  // entries' registrations are withdrawn, the entries stay.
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
  ConferenceMedia* const media_;

  base::Lock lock_a_;
  base::Lock lock_b_;
  // Lock C: the copy of the callbacks the media taps read.
  base::Lock lock_c_;
  ExternalDeviceCallbacks media_callbacks_;  // lock C
  // Guarded by lock A.
  ExternalDeviceCallbacks callbacks_;
  VideoQueueLimits queue_limits_;
  RegistryStatistics registry_statistics_;
  PauseCallback goodbye_pause_;
  std::vector<std::unique_ptr<MediaTapEntry>> video_taps_;
  std::vector<std::unique_ptr<MediaTapEntry>> voice_taps_;
  std::atomic<int32_t> max_pending_at_send_{0};
  std::atomic<int64_t> queue_overflows_{0};
  std::atomic<int64_t> frames_handled_{0};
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
