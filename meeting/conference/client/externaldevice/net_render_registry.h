// What the external device module knows of the net-render world: each host
// (peer) with its connections, each registered device with its 16-bit id,
// and the lookups over them. A device of a peer has bit 15 of its id set;
// a local device (a source the engine client feeds itself) has it clear.
//
// Plain data without locks or network: the module guards the registry with
// its own lock and does the sending.
#ifndef MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_NET_RENDER_REGISTRY_H_
#define MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_NET_RENDER_REGISTRY_H_

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/time.h"
#include "core/vv/device_id_allocator.h"
#include "core/vv/video/video_frame_input_device.h"
#include "core/vv/video/video_stream_input_device.h"
#include "core/vv/voice/audio_frame_input_device.h"
#include "core/vv/voice/audio_stream_input_device.h"
#include "meeting/conference/client/externaldevice/external_device_info.h"
#include "meeting/conference/client/video/media_stream.h"
#include "meeting/conference/client/video/video_data_callbacks.h"
#include "meeting/conference/client/voice/voice_stream_callback_dispatcher.h"

namespace conf {

// The session key that names no session.
inline constexpr uint64_t kNoSessionKey = ~uint64_t{0};

// Connection states.
inline constexpr int32_t kConnectionNone = 0;
inline constexpr int32_t kConnectionConnecting = 3;
inline constexpr int32_t kConnectionConnected = 8;

// Bits of a device id.
inline constexpr uint16_t kDeviceIdNumberMask = 0x0FFF;
inline constexpr int kDeviceIdKindShift = 12;
inline constexpr uint16_t kDeviceIdRawBit = 1u << 14;
inline constexpr uint16_t kDeviceIdPeerBit = 1u << 15;

inline int32_t DeviceIdKind(uint16_t id) {
  return (id >> kDeviceIdKindShift) & 3;
}
inline bool DeviceIdIsRaw(uint16_t id) {
  return (id & kDeviceIdRawBit) != 0;
}
inline bool DeviceIdOfPeer(uint16_t id) {
  return (id & kDeviceIdPeerBit) != 0;
}

// One video forwarded to a video-render device. Its callback record is
// registered with the video module for as long as the entry forwards; the
// frames wait in the queue from the last key frame on until the host may
// take them.
struct NetRenderVideoEntry {
  NetRenderVideoEntry();
  NetRenderVideoEntry(const NetRenderVideoEntry&) = delete;
  NetRenderVideoEntry& operator=(const NetRenderVideoEntry&) = delete;
  ~NetRenderVideoEntry();

  std::string account;
  std::string display_name;
  int32_t video_id = 0;
  bool is_local = false;
  // The host confirmed the add (66 with result 0).
  bool ready = false;
  bool waiting_for_key_frame = true;
  // The record is with the video module.
  bool registered = false;
  VideoDataCallback callbacks;
  // Oldest first; each shares its payload with the video module.
  std::deque<MediaStream> queue;
  size_t queued_bytes = 0;
};

// One voice forwarded to an audio-render device, its encoded stream.
struct NetRenderVoiceEntry {
  NetRenderVoiceEntry();
  NetRenderVoiceEntry(const NetRenderVoiceEntry&) = delete;
  NetRenderVoiceEntry& operator=(const NetRenderVoiceEntry&) = delete;
  ~NetRenderVoiceEntry();

  std::string account;
  bool is_local = false;
  // The record is with the voice module.
  bool registered = false;
  VoiceEncodedCallbacks encoded;
};

// In a namespace of its own: the settings of the user interface keep a
// record of the same name for the devices the user remembers, and the
// program holds both.
namespace netrender {
struct ExternalDeviceEntry {
  ExternalDeviceEntry();
  ExternalDeviceEntry(const ExternalDeviceEntry&) = delete;
  ExternalDeviceEntry& operator=(const ExternalDeviceEntry&) = delete;
  ~ExternalDeviceEntry();

  // Set when the capturing state changes and when a connection of its peer
  // is lost; cleared by a datagram-audio host's acknowledgement.
  bool resend_control = false;
  // Sources: while the media engine captures from the device.
  bool capturing = false;
  uint8_t caller_flag = 0;
  uint32_t video_forwarding_mode = 0;
  uint32_t voice_forwarding_mode = 0;
  uint16_t device_id = 0;
  // Sources: the media engine's id of the device's input device.
  uint32_t media_engine_id = 0;
  ExternalDeviceInfo info;
  // Sources: the camera or microphone the conference captures from, by
  // the format.
  std::unique_ptr<vv::AudioFrameInputDevice> audio_frame_input;
  std::unique_ptr<vv::AudioStreamInputDevice> audio_stream_input;
  // The id the encoded microphone goes by.
  std::unique_ptr<vv::DeviceIdAllocator::Handle> audio_stream_id;
  std::unique_ptr<vv::VideoFrameInputDevice> video_frame_input;
  std::unique_ptr<vv::VideoStreamInputDevice> video_stream_input;
  // Renders: what is forwarded to the device, in insertion order.
  std::vector<std::unique_ptr<NetRenderVideoEntry>> video_entries;
  std::vector<std::unique_ptr<NetRenderVoiceEntry>> voice_entries;
};
}  // namespace netrender
using netrender::ExternalDeviceEntry;

struct NetRenderPeer {
  std::string address;
  // A discovered peer's announcement source port; with the address its
  // identity.
  int32_t announce_port = 0;
  // Found by discovery: times out and gets the good-bye.
  bool discovered = false;
  // The audio connection is a raw datagram socket.
  bool datagram_audio = false;
  bool audio_wanted = false;
  bool video_wanted = false;
  int32_t video_port = 0;
  int32_t audio_port = 0;
  int32_t video_state = kConnectionNone;
  int32_t audio_state = kConnectionNone;
  uint64_t video_key = kNoSessionKey;
  uint64_t audio_key = kNoSessionKey;
  base::TimeTicks last_heard;
  std::vector<std::unique_ptr<ExternalDeviceEntry>> devices;
  // Announced with add requests and not withdrawn, in arrival order.
  std::vector<ExternalDeviceInfo> announced;
};

// How much of the network the registry holds: every host on the local
// network may announce itself and its devices, and a flood of them (or of
// spoofed sources) must not grow it without end.
struct NetRenderLimits {
  // Peers, discovered or named by address.
  size_t peers = 256;
  // Devices per peer: announced by the peer, and registered.
  size_t devices_per_peer = 64;
};

class NetRenderRegistry {
 public:
  NetRenderRegistry();
  NetRenderRegistry(const NetRenderRegistry&) = delete;
  NetRenderRegistry& operator=(const NetRenderRegistry&) = delete;
  ~NetRenderRegistry();

  // The counter's next value modulo 4095 in bits 0 to 11, the kind from
  // bit 12, bit 14 for raw frames, bit 15 for a peer's device. Ids are not
  // checked for uniqueness.
  uint16_t NextDeviceId(const ExternalDeviceInfo& info, bool of_peer);

  struct Found {
    NetRenderPeer* peer = nullptr;  // null for a local device
    ExternalDeviceEntry* device = nullptr;
  };
  // By bit 15: among all peers' devices, or among the local ones.
  Found FindDevice(uint16_t id) const;
  NetRenderPeer* FindPeer(const std::string& address, int32_t port) const;
  NetRenderPeer* FindPeerBySession(uint64_t key) const;
  static ExternalDeviceEntry* FindPeerDeviceByInfo(
      const NetRenderPeer& peer,
      const ExternalDeviceInfo& info);
  static ExternalDeviceEntry* FindPeerDeviceByName(const NetRenderPeer& peer,
                                                   const std::string& name,
                                                   int32_t kind);
  // By name only, whatever the kind.
  ExternalDeviceEntry* FindLocalDeviceByName(
      const ExternalDeviceInfo& info) const;

  void set_limits(const NetRenderLimits& limits) { limits_ = limits; }
  const NetRenderLimits& limits() const { return limits_; }
  bool full() const { return peers_.size() >= limits_.peers; }
  // The peer without registered devices heard longest ago (the first
  // listed among equals), or null: the one to give way to a new peer
  // when the registry is full.
  NetRenderPeer* OldestUnregisteredPeer() const;

  // A discovered peer heard now; appended. Null when the registry is full.
  NetRenderPeer* AddDiscoveredPeer(const std::string& address,
                                   int32_t announce_port,
                                   int32_t video_port,
                                   int32_t audio_port,
                                   base::TimeTicks now);
  // Registers a device with a peer: the info's peer, made for a peer named
  // by address (`discovered` false) when there is none. Null, changing
  // nothing, when there is no peer, the peer's discovered flag differs,
  // an equal info is registered already, the peer has its limit of
  // devices or a new peer finds the registry full. `*peer` gets the peer.
  ExternalDeviceEntry* AddPeerDevice(const ExternalDeviceInfo& info,
                                     uint8_t caller_flag,
                                     bool discovered,
                                     bool datagram_audio,
                                     NetRenderPeer** peer);
  // Kinds 0 and 1 under a name no local device has; else null.
  ExternalDeviceEntry* AddLocalDevice(const ExternalDeviceInfo& info,
                                      uint8_t caller_flag);

  // Unlinks and hands over; null when not listed.
  std::unique_ptr<NetRenderPeer> TakePeer(NetRenderPeer* peer);
  std::unique_ptr<ExternalDeviceEntry> TakePeerDevice(
      NetRenderPeer* peer,
      ExternalDeviceEntry* device);
  std::unique_ptr<ExternalDeviceEntry> TakeLocalDevice(
      ExternalDeviceEntry* device);

  const std::vector<std::unique_ptr<NetRenderPeer>>& peers() const {
    return peers_;
  }
  const std::vector<std::unique_ptr<ExternalDeviceEntry>>& local_devices()
      const {
    return local_devices_;
  }
  std::vector<std::unique_ptr<NetRenderPeer>> TakeAllPeers();
  std::vector<std::unique_ptr<ExternalDeviceEntry>> TakeAllLocalDevices();

 private:
  std::unique_ptr<ExternalDeviceEntry> MakeEntry(const ExternalDeviceInfo& info,
                                                 uint8_t caller_flag,
                                                 bool of_peer);

  NetRenderLimits limits_;
  uint16_t counter_ = 4095;
  std::vector<std::unique_ptr<NetRenderPeer>> peers_;
  std::vector<std::unique_ptr<ExternalDeviceEntry>> local_devices_;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_NET_RENDER_REGISTRY_H_
