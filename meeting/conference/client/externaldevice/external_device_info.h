// The description of one net-render device as the module keeps it, sends it
// and reads it back. The address and port say which host it came from; they
// are filled on receipt and never travel.
#ifndef MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_EXTERNAL_DEVICE_INFO_H_
#define MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_EXTERNAL_DEVICE_INFO_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/jbase/byte_stream.h"

namespace conf {

struct ExternalDeviceDescription;

// Device kinds.
inline constexpr int32_t kExternalVideoSource = 0;
inline constexpr int32_t kExternalAudioSource = 1;
inline constexpr int32_t kExternalVideoRender = 2;
inline constexpr int32_t kExternalAudioRender = 3;
// The format of raw frames (uncompressed video, 16-bit PCM audio); every
// other format is an encoded stream.
inline constexpr int32_t kExternalRawFormat = 4;
// Address and name hold at most this many bytes; longer texts are cut.
inline constexpr size_t kExternalDeviceTextLimit = 255;

struct ExternalDeviceInfo {
  int32_t kind = 0;
  int32_t format = 0;
  // Carried and sent back unchanged.
  int32_t word = 0;
  int32_t raw_pixel_format = 0;
  int32_t sample_rate = 0;
  int32_t channels = 0;
  // The announce port and address text of the host the info came from.
  int32_t port = 0;
  std::string address;
  std::string name;

  // Cuts address and name to kExternalDeviceTextLimit bytes.
  void CutTexts();
};

// Kind, port, address and name; format and the four words do not count.
bool operator==(const ExternalDeviceInfo& a, const ExternalDeviceInfo& b);
bool operator!=(const ExternalDeviceInfo& a, const ExternalDeviceInfo& b);

// The wire form: kind, format, word, raw pixel format, channels, sample rate
// (channels first), name. Reading throws the byte stream's exception on a
// short body and leaves `info` as it was; a longer name is cut.
void WriteExternalDeviceInfo(base::ByteStream& stream,
                             const ExternalDeviceInfo& info);
void ReadExternalDeviceInfo(base::ByteStream& stream, ExternalDeviceInfo* info);

// The engine facade's record of the same device.
ExternalDeviceInfo InfoFromDescription(const ExternalDeviceDescription& d);
ExternalDeviceDescription DescriptionFromInfo(const ExternalDeviceInfo& info);

}  // namespace conf

#endif  // MEETING_CONFERENCE_CLIENT_EXTERNALDEVICE_EXTERNAL_DEVICE_INFO_H_
