#include "meeting/conference/common/attendee_wrapper.h"

#include <algorithm>

namespace conf {

namespace {

constexpr uint32_t kLevelShift = 16;
constexpr uint32_t kLevelMask = 0x7u << kLevelShift;
constexpr uint32_t kRotationShift = 19;
constexpr uint32_t kRotationMask = 0x3u << kRotationShift;
constexpr uint32_t kDevicePreviewProhibited = 1u << 0;
constexpr uint32_t kDevicePreviewing = 1u << 1;
constexpr uint32_t kDeviceMirrorFirst = 1u << 2;
constexpr uint32_t kDeviceMirrorSecond = 1u << 3;

bool Has(uint32_t flags, uint32_t mask) {
  return (flags & mask) != 0;
}

// Apply: on when neither bit is set, off when either is.
bool ApplyTest(uint32_t flags, uint32_t apply, uint32_t granted, bool on) {
  const bool any = Has(flags, apply | granted);
  return on ? !any : any;
}

// Grant: on when the granted bit is clear, off when either bit is set.
bool GrantTest(uint32_t flags, uint32_t apply, uint32_t granted, bool on) {
  return on ? !Has(flags, granted) : Has(flags, apply | granted);
}

bool SingleBitTest(uint32_t flags, uint32_t bit, bool on) {
  return on ? !Has(flags, bit) : Has(flags, bit);
}

}  // namespace

bool IsRestrictedRole(uint32_t role) {
  return role == 0 || role == 1 || role == 6;
}

QConfAttendee::QConfAttendee() {
  Mutable()->mutable_base();
}

bool QConfAttendee::IsApplyingTempAdministrator(uint32_t flags) {
  return Has(flags, kAttendeeApplyingTempAdministrator);
}
bool QConfAttendee::IsPlayingMedia(uint32_t flags) {
  return Has(flags, kAttendeePlayingMedia);
}
bool QConfAttendee::IsFlag7Set(uint32_t flags) {
  return Has(flags, kAttendeeFlag7);
}
bool QConfAttendee::IsFlag13Set(uint32_t flags) {
  return Has(flags, kAttendeeFlag13);
}
bool QConfAttendee::IsApplyingTempAdministrator() const {
  return IsApplyingTempAdministrator(Get().flags());
}
bool QConfAttendee::IsPlayingMedia() const {
  return IsPlayingMedia(Get().flags());
}
bool QConfAttendee::IsFlag7Set() const {
  return IsFlag7Set(Get().flags());
}
bool QConfAttendee::IsFlag13Set() const {
  return IsFlag13Set(Get().flags());
}

bool QConfAttendee::CanApplySpeak(bool on) const {
  return ApplyTest(Get().flags(), kAttendeeApplyingSpeak, kAttendeeSpeaking,
                   on);
}
bool QConfAttendee::CanGrantSpeak(bool on) const {
  return GrantTest(Get().flags(), kAttendeeApplyingSpeak, kAttendeeSpeaking,
                   on);
}
bool QConfAttendee::CanApplyDataOperation(bool on) const {
  return ApplyTest(Get().flags(), kAttendeeApplyingDataOperation,
                   kAttendeeDataOperation, on);
}
bool QConfAttendee::CanGrantDataOperation(bool on) const {
  return GrantTest(Get().flags(), kAttendeeApplyingDataOperation,
                   kAttendeeDataOperation, on);
}
bool QConfAttendee::CanApplySync(bool on) const {
  return ApplyTest(Get().flags(), kAttendeeApplyingSync, kAttendeeSync, on);
}
bool QConfAttendee::CanGrantSync(bool on) const {
  return GrantTest(Get().flags(), kAttendeeApplyingSync, kAttendeeSync, on);
}
bool QConfAttendee::CanApplyKeynoteSpeaker(bool on) const {
  return ApplyTest(Get().flags(), kAttendeeApplyingKeynoteSpeaker,
                   kAttendeeKeynoteSpeaker, on);
}
bool QConfAttendee::CanGrantKeynoteSpeaker(bool on) const {
  return GrantTest(Get().flags(), kAttendeeApplyingKeynoteSpeaker,
                   kAttendeeKeynoteSpeaker, on);
}

bool QConfAttendee::CanToggleFlag6(bool on) const {
  const uint32_t flags = Get().flags();
  const bool restricted = IsRestrictedRole(Get().role());
  if (on) {
    return restricted && !Has(flags, kAttendeeKeynoteSpeaker) &&
           !Has(flags, kAttendeeApplyingTempAdministrator);
  }
  return Has(flags, kAttendeeApplyingTempAdministrator) || !restricted ||
         Has(flags, kAttendeeKeynoteSpeaker);
}

bool QConfAttendee::CanChangeTempAdministrator(bool on) const {
  const uint32_t flags = Get().flags();
  const bool restricted = IsRestrictedRole(Get().role());
  if (on)
    return restricted && !Has(flags, kAttendeeKeynoteSpeaker);
  return Has(flags, kAttendeeApplyingTempAdministrator) || !restricted ||
         Has(flags, kAttendeeKeynoteSpeaker);
}

bool QConfAttendee::CanChangeScreenShare(bool on) const {
  return SingleBitTest(Get().flags(), kAttendeeScreenSharing, on);
}
bool QConfAttendee::CanChangeMediaPlay(bool on) const {
  return SingleBitTest(Get().flags(), kAttendeePlayingMedia, on);
}
bool QConfAttendee::CanChangeMicrophoneMute(bool on) const {
  return SingleBitTest(Get().flags(), kAttendeeMicrophoneMuted, on);
}
bool QConfAttendee::CanChangeSpeakerMute(bool on) const {
  return SingleBitTest(Get().flags(), kAttendeeSpeakerMuted, on);
}
bool QConfAttendee::CanChangeFlag7(bool on) const {
  return SingleBitTest(Get().flags(), kAttendeeFlag7, on);
}
bool QConfAttendee::CanChangeFlag13(bool on) const {
  return SingleBitTest(Get().flags(), kAttendeeFlag13, on);
}

uint32_t QConfAttendee::GetEntryType() const {
  return Get().has_base() ? Get().base().entry_type() : 0;
}

void QConfAttendee::BumpBaseSequence() {
  ConfAttendeeBase* base = Mutable()->mutable_base();
  base->set_sequence(base->sequence() + 1);
}

std::unique_ptr<base::ProtobufIterator<ConfAttendeeBase>>
QConfAttendee::BaseStream() {
  return std::make_unique<base::ProtobufIterator<ConfAttendeeBase>>(
      Mutable()->mutable_base());
}

bool QConfAttendee::IsC1C2Account(const std::string& account) {
  return account == "c1" || account == "c2";
}

bool QConfAttendee::IsSpecialAccountAttendee() const {
  return GetEntryType() == 0 && Get().role() != 1 &&
         IsC1C2Account(Get().base().account());
}

bool QConfAttendee::IsOrdinaryAccountAttendee() const {
  return GetEntryType() == 0 && !IsC1C2Account(Get().base().account());
}

int QConfAttendee::FindDeviceIndex(uint32_t id) const {
  const ConfAttendee& record = Get();
  for (int i = 0; i < record.video_devices_size(); ++i) {
    if (record.video_devices(i).device_id() == id)
      return i;
  }
  return -1;
}

const VideoDeviceState* QConfAttendee::FindVideoDevice(uint32_t id) const {
  const int index = FindDeviceIndex(id);
  return index < 0 ? nullptr : &Get().video_devices(index);
}

bool QConfAttendee::HasVideoDevice(uint32_t id) const {
  return FindDeviceIndex(id) >= 0;
}

QVideoDeviceState QConfAttendee::GetVideoDevice(uint32_t id) const {
  const VideoDeviceState* device = FindVideoDevice(id);
  return device ? QVideoDeviceState(*device) : QVideoDeviceState();
}

std::vector<QVideoDeviceState> QConfAttendee::ListVideoDevices() const {
  std::vector<QVideoDeviceState> list;
  list.reserve(Get().video_devices_size());
  for (const VideoDeviceState& device : Get().video_devices())
    list.emplace_back(device);
  return list;
}

void QConfAttendee::SetVideoDevices(
    const std::vector<QVideoDeviceState>& devices) {
  ConfAttendee* record = Mutable();
  record->clear_video_devices();
  for (const QVideoDeviceState& device : devices)
    *record->add_video_devices() = device.Get();
}

VideoDeviceState* QConfAttendee::MutableVideoDevice(uint32_t id) {
  ConfAttendee* record = Mutable();
  const int index = FindDeviceIndex(id);
  return index < 0 ? nullptr : record->mutable_video_devices(index);
}

base::ProtobufReadIterator<VideoDeviceState> QConfAttendee::VideoDeviceStream(
    uint32_t id) const {
  return base::ProtobufReadIterator<VideoDeviceState>(FindVideoDevice(id));
}

base::ProtobufIterator<VideoDeviceState>
QConfAttendee::MutableVideoDeviceStream(uint32_t id) {
  return base::ProtobufIterator<VideoDeviceState>(MutableVideoDevice(id));
}

std::vector<base::ProtobufReadIterator<VideoDeviceState>>
QConfAttendee::ListVideoDeviceReadStreams() const {
  std::vector<base::ProtobufReadIterator<VideoDeviceState>> list;
  for (const VideoDeviceState& device : Get().video_devices())
    list.emplace_back(&device);
  return list;
}

std::vector<base::ProtobufIterator<VideoDeviceState>>
QConfAttendee::ListVideoDeviceStreams() {
  std::vector<base::ProtobufIterator<VideoDeviceState>> list;
  for (VideoDeviceState& device : *Mutable()->mutable_video_devices())
    list.emplace_back(&device);
  return list;
}

int32_t QConfAttendee::GetVideoDeviceKind(uint32_t id) const {
  return HasVideoDevice(id) ? static_cast<int32_t>((id >> 16) & 0xF) : -1;
}

int32_t QConfAttendee::GetVideoDeviceClass(uint32_t id) const {
  return HasVideoDevice(id) ? DeviceClassBits(id) : -1;
}

int32_t QConfAttendee::DeviceKindOf(uint32_t id) {
  return id == kNoVideoDevice ? -1 : static_cast<int32_t>((id >> 16) & 0xF);
}

int32_t QConfAttendee::DeviceClassOf(uint32_t id) {
  return id == kNoVideoDevice ? -1 : DeviceClassBits(id);
}

int32_t QConfAttendee::DeviceClassBits(uint32_t id) {
  return static_cast<int32_t>((id >> 20) & 0xF);
}

void QConfAttendee::SetDeviceBits(uint32_t id, uint32_t mask, uint32_t bits) {
  VideoDeviceState* device = MutableVideoDevice(id);
  if (device)
    device->set_flags((device->flags() & ~mask) | (bits & mask));
}

uint32_t QConfAttendee::DeviceFlags(uint32_t id) const {
  const VideoDeviceState* device = FindVideoDevice(id);
  return device ? device->flags() : 0;
}

void QConfAttendee::SetVideoDevicePreviewProhibited(uint32_t id, bool on) {
  SetDeviceBits(id, kDevicePreviewProhibited,
                on ? kDevicePreviewProhibited : 0);
}
bool QConfAttendee::IsVideoDevicePreviewProhibited(uint32_t id) const {
  return Has(DeviceFlags(id), kDevicePreviewProhibited);
}
void QConfAttendee::SetVideoDevicePreviewing(uint32_t id, bool on) {
  SetDeviceBits(id, kDevicePreviewing, on ? kDevicePreviewing : 0);
}
bool QConfAttendee::IsVideoDevicePreviewing(uint32_t id) const {
  return Has(DeviceFlags(id), kDevicePreviewing);
}
void QConfAttendee::SetVideoDeviceMirrorFirst(uint32_t id, bool on) {
  SetDeviceBits(id, kDeviceMirrorFirst, on ? kDeviceMirrorFirst : 0);
}
bool QConfAttendee::IsVideoDeviceMirrorFirst(uint32_t id) const {
  return Has(DeviceFlags(id), kDeviceMirrorFirst);
}
void QConfAttendee::SetVideoDeviceMirrorSecond(uint32_t id, bool on) {
  SetDeviceBits(id, kDeviceMirrorSecond, on ? kDeviceMirrorSecond : 0);
}
bool QConfAttendee::IsVideoDeviceMirrorSecond(uint32_t id) const {
  return Has(DeviceFlags(id), kDeviceMirrorSecond);
}
void QConfAttendee::SetVideoDeviceMirror(uint32_t id,
                                         VideoDeviceMirror mirror) {
  SetDeviceBits(id, kDeviceMirrorFirst | kDeviceMirrorSecond,
                (mirror.first ? kDeviceMirrorFirst : 0) |
                    (mirror.second ? kDeviceMirrorSecond : 0));
}
VideoDeviceMirror QConfAttendee::GetVideoDeviceMirror(uint32_t id) const {
  const uint32_t flags = DeviceFlags(id);
  return {Has(flags, kDeviceMirrorFirst), Has(flags, kDeviceMirrorSecond)};
}

void QConfAttendee::SetVideoDeviceLevel(uint32_t id, uint32_t level) {
  SetDeviceBits(id, kLevelMask, (level & 7u) << kLevelShift);
}
uint32_t QConfAttendee::GetVideoDeviceLevel(uint32_t id) const {
  return (DeviceFlags(id) & kLevelMask) >> kLevelShift;
}

void QConfAttendee::SetVideoDeviceRotation(uint32_t id, int32_t degrees) {
  uint32_t code = 0;
  if (degrees == 90)
    code = 1;
  else if (degrees == 180)
    code = 2;
  else if (degrees == 270)
    code = 3;
  SetDeviceBits(id, kRotationMask, code << kRotationShift);
}
int32_t QConfAttendee::GetVideoDeviceRotation(uint32_t id) const {
  static constexpr int32_t kDegrees[] = {0, 90, 180, 270};
  return kDegrees[(DeviceFlags(id) & kRotationMask) >> kRotationShift];
}

void QConfAttendee::SetVideoDeviceName(uint32_t id, const std::string& text) {
  VideoDeviceState* device = MutableVideoDevice(id);
  if (device)
    device->set_name(text);
}
std::string QConfAttendee::GetVideoDeviceName(uint32_t id) const {
  const VideoDeviceState* device = FindVideoDevice(id);
  return device ? device->name() : std::string();
}
void QConfAttendee::SetVideoDeviceShowText(uint32_t id,
                                           const std::string& text) {
  VideoDeviceState* device = MutableVideoDevice(id);
  if (device)
    device->set_showtext(text);
}
std::string QConfAttendee::GetVideoDeviceShowText(uint32_t id) const {
  const VideoDeviceState* device = FindVideoDevice(id);
  return device ? device->showtext() : std::string();
}

void QConfAttendee::UpdateVideoDeviceShowTexts(const std::string&) {}

void QConfAttendee::SetLanAddress(const std::string& text) {
  Mutable()->set_lan_address(text);
}
void QConfAttendee::SetGatewayAddress(const std::string& text) {
  Mutable()->set_gateway_address(text);
}
void QConfAttendee::SetStunServerAddress(const std::string& text) {
  Mutable()->set_stun_server_address(text);
}
void QConfAttendee::SetClientVersion(const std::string& text) {
  Mutable()->set_client_version(text);
}
void QConfAttendee::SetClientLanguage(const std::string& text) {
  Mutable()->set_client_language(text);
}
void QConfAttendee::SetExtensions(const std::string& text) {
  Mutable()->set_extensions(text);
}
const std::string& QConfAttendee::GetLanAddress() const {
  return Get().lan_address();
}
const std::string& QConfAttendee::GetGatewayAddress() const {
  return Get().gateway_address();
}
const std::string& QConfAttendee::GetStunServerAddress() const {
  return Get().stun_server_address();
}
const std::string& QConfAttendee::GetClientVersion() const {
  return Get().client_version();
}
const std::string& QConfAttendee::GetClientLanguage() const {
  return Get().client_language();
}
const std::string& QConfAttendee::GetExtensions() const {
  return Get().extensions();
}

void QConfAttendee::SetRemoteDesktopController(const std::string& account) {
  Mutable()->set_remote_desktop_controller(account);
}
void QConfAttendee::ClearRemoteDesktopController() {
  Mutable()->clear_remote_desktop_controller();
}
const std::string& QConfAttendee::GetRemoteDesktopController() const {
  return Get().remote_desktop_controller();
}
void QConfAttendee::AddRemoteDesktopSharer(const std::string& account) {
  Mutable()->add_control_remote_desktop_sharers(account);
}
void QConfAttendee::RemoveRemoteDesktopSharer(const std::string& account) {
  auto* list = Mutable()->mutable_control_remote_desktop_sharers();
  auto it = std::find(list->begin(), list->end(), account);
  if (it != list->end())
    list->erase(it);
}
void QConfAttendee::ClearRemoteDesktopSharers() {
  Mutable()->clear_control_remote_desktop_sharers();
}
bool QConfAttendee::HasRemoteDesktopSharer(const std::string& account) const {
  const auto& list = Get().control_remote_desktop_sharers();
  return std::find(list.begin(), list.end(), account) != list.end();
}

const char* QConfAttendee::TerminalTypeName(int32_t type) {
  switch (type) {
    case 0:
      return "PC";
    case 1:
      return "MAC";
    case 2:
      return "Linux";
    case 3:
      return "Android";
    case 4:
      return "IPhone";
    case 5:
      return "IPad";
    case 6:
      return "WinPhone";
    case 7:
    case 8:
      return "Box";
    default:
      return "Unknown";
  }
}

}  // namespace conf
