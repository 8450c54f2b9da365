// The attendee record and one video device behind their copy-on-write
// holders, with the queries and changes the rest of the client makes on an
// attendee: state bits and change tests, video devices and their bits, text
// fields and the remote-desktop lists.
#ifndef MEETING_CONFERENCE_COMMON_ATTENDEE_WRAPPER_H_
#define MEETING_CONFERENCE_COMMON_ATTENDEE_WRAPPER_H_

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "meeting/conference/common/copy_on_write_pb_proxy.h"
#include "meeting/conference/common/pb/conf_attendee.pb.h"
#include "meeting/conference/common/protobuf_stream.h"

namespace conf {

// Bits of ConfAttendee::flags.
enum AttendeeFlag : uint32_t {
  kAttendeeApplyingSpeak = 1u << 0,
  kAttendeeSpeaking = 1u << 1,
  kAttendeeApplyingDataOperation = 1u << 2,
  kAttendeeDataOperation = 1u << 3,
  kAttendeeApplyingSync = 1u << 4,
  kAttendeeSync = 1u << 5,
  kAttendeeApplyingTempAdministrator = 1u << 6,
  kAttendeeFlag7 = 1u << 7,
  kAttendeePlayingMedia = 1u << 9,
  kAttendeeScreenSharing = 1u << 11,
  kAttendeeFlag13 = 1u << 13,
  kAttendeeDesktopControlled = 1u << 15,
  kAttendeeMicrophoneMuted = 1u << 17,
  kAttendeeSpeakerMuted = 1u << 18,
  kAttendeeApplyingKeynoteSpeaker = 1u << 19,
  kAttendeeKeynoteSpeaker = 1u << 20,
};

// All ones: no video device.
inline constexpr uint32_t kNoVideoDevice = 0xFFFFFFFFu;

// The roles 0, 1 and 6 are restricted.
bool IsRestrictedRole(uint32_t role);

class QVideoDeviceState : public base::CopyOnWritePBProxy<VideoDeviceState> {
 public:
  using CopyOnWritePBProxy<VideoDeviceState>::CopyOnWritePBProxy;
};

// (first, second) mirror flags of a device's capture.
using VideoDeviceMirror = std::pair<bool, bool>;

class QConfAttendee : public base::CopyOnWritePBProxy<ConfAttendee> {
 public:
  // A fresh record with an (empty) identity present.
  QConfAttendee();
  using CopyOnWritePBProxy<ConfAttendee>::CopyOnWritePBProxy;

  // Bit queries.
  static bool IsApplyingTempAdministrator(uint32_t flags);
  static bool IsPlayingMedia(uint32_t flags);
  static bool IsFlag7Set(uint32_t flags);
  static bool IsFlag13Set(uint32_t flags);
  bool IsApplyingTempAdministrator() const;
  bool IsPlayingMedia() const;
  bool IsFlag7Set() const;
  bool IsFlag13Set() const;

  // Change tests: whether asking for |on| makes sense in the present state.
  bool CanApplySpeak(bool on) const;
  bool CanGrantSpeak(bool on) const;
  bool CanApplyDataOperation(bool on) const;
  bool CanGrantDataOperation(bool on) const;
  bool CanApplySync(bool on) const;
  bool CanGrantSync(bool on) const;
  bool CanApplyKeynoteSpeaker(bool on) const;
  bool CanGrantKeynoteSpeaker(bool on) const;
  bool CanToggleFlag6(bool on) const;
  bool CanChangeTempAdministrator(bool on) const;
  bool CanChangeScreenShare(bool on) const;
  bool CanChangeMediaPlay(bool on) const;
  bool CanChangeMicrophoneMute(bool on) const;
  bool CanChangeSpeakerMute(bool on) const;
  bool CanChangeFlag7(bool on) const;
  bool CanChangeFlag13(bool on) const;

  // Identity.
  uint32_t GetEntryType() const;
  void BumpBaseSequence();
  // A heap view over the own identity, owned by the caller; makes the
  // identity present.
  std::unique_ptr<base::ProtobufIterator<ConfAttendeeBase>> BaseStream();
  static bool IsC1C2Account(const std::string& account);
  bool IsSpecialAccountAttendee() const;
  bool IsOrdinaryAccountAttendee() const;

  // Video devices: lists and lookups (first device with the id).
  const VideoDeviceState* FindVideoDevice(uint32_t id) const;
  bool HasVideoDevice(uint32_t id) const;
  QVideoDeviceState GetVideoDevice(uint32_t id) const;
  std::vector<QVideoDeviceState> ListVideoDevices() const;
  void SetVideoDevices(const std::vector<QVideoDeviceState>& devices);
  VideoDeviceState* MutableVideoDevice(uint32_t id);
  // Views into the record: valid only while the record is not otherwise
  // changed or released. A read view for an unlisted id must not be written.
  base::ProtobufReadIterator<VideoDeviceState> VideoDeviceStream(
      uint32_t id) const;
  base::ProtobufIterator<VideoDeviceState> MutableVideoDeviceStream(
      uint32_t id);
  std::vector<base::ProtobufReadIterator<VideoDeviceState>>
  ListVideoDeviceReadStreams() const;
  std::vector<base::ProtobufIterator<VideoDeviceState>>
  ListVideoDeviceStreams();
  int32_t GetVideoDeviceKind(uint32_t id) const;
  int32_t GetVideoDeviceClass(uint32_t id) const;
  static int32_t DeviceKindOf(uint32_t id);
  static int32_t DeviceClassOf(uint32_t id);
  static int32_t DeviceClassBits(uint32_t id);

  // Video devices: bits and texts.
  void SetVideoDevicePreviewProhibited(uint32_t id, bool on);
  bool IsVideoDevicePreviewProhibited(uint32_t id) const;
  void SetVideoDevicePreviewing(uint32_t id, bool on);
  bool IsVideoDevicePreviewing(uint32_t id) const;
  void SetVideoDeviceMirrorFirst(uint32_t id, bool on);
  bool IsVideoDeviceMirrorFirst(uint32_t id) const;
  void SetVideoDeviceMirrorSecond(uint32_t id, bool on);
  bool IsVideoDeviceMirrorSecond(uint32_t id) const;
  void SetVideoDeviceMirror(uint32_t id, VideoDeviceMirror mirror);
  VideoDeviceMirror GetVideoDeviceMirror(uint32_t id) const;
  void SetVideoDeviceLevel(uint32_t id, uint32_t level);
  uint32_t GetVideoDeviceLevel(uint32_t id) const;
  // The camera-control type the room keeps for the device (the same bits
  // as the level): 0 none, 1 IP camera, 2 TAC, 3 VISCA, 4 Pelco-P, 5
  // Pelco-D.
  uint32_t GetVideoDevicePtzType(uint32_t id) const {
    return GetVideoDeviceLevel(id);
  }
  void SetVideoDeviceRotation(uint32_t id, int32_t degrees);
  int32_t GetVideoDeviceRotation(uint32_t id) const;
  void SetVideoDeviceName(uint32_t id, const std::string& text);
  std::string GetVideoDeviceName(uint32_t id) const;
  void SetVideoDeviceShowText(uint32_t id, const std::string& text);
  std::string GetVideoDeviceShowText(uint32_t id) const;
  // Called with the new nickname before |name| changes. Device show texts
  // are the user's own; none is rewritten.
  void UpdateVideoDeviceShowTexts(const std::string& nickname);

  // Text fields.
  void SetLanAddress(const std::string& text);
  void SetGatewayAddress(const std::string& text);
  void SetStunServerAddress(const std::string& text);
  void SetClientVersion(const std::string& text);
  void SetClientLanguage(const std::string& text);
  void SetExtensions(const std::string& text);
  const std::string& GetLanAddress() const;
  const std::string& GetGatewayAddress() const;
  const std::string& GetStunServerAddress() const;
  const std::string& GetClientVersion() const;
  const std::string& GetClientLanguage() const;
  const std::string& GetExtensions() const;

  // Remote desktop control.
  void SetRemoteDesktopController(const std::string& account);
  void ClearRemoteDesktopController();
  const std::string& GetRemoteDesktopController() const;
  void AddRemoteDesktopSharer(const std::string& account);
  void RemoveRemoteDesktopSharer(const std::string& account);
  void ClearRemoteDesktopSharers();
  bool HasRemoteDesktopSharer(const std::string& account) const;

  static const char* TerminalTypeName(int32_t type);

 private:
  int FindDeviceIndex(uint32_t id) const;
  void SetDeviceBits(uint32_t id, uint32_t mask, uint32_t bits);
  uint32_t DeviceFlags(uint32_t id) const;
};

}  // namespace conf

#endif  // MEETING_CONFERENCE_COMMON_ATTENDEE_WRAPPER_H_
