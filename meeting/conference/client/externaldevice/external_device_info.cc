#include "meeting/conference/client/externaldevice/external_device_info.h"

#include "meeting/conference/common/engine/engine_interface_types.h"

namespace conf {

namespace {

void CutText(std::string* text) {
  if (text->size() > kExternalDeviceTextLimit)
    text->resize(kExternalDeviceTextLimit);
}

}  // namespace

void ExternalDeviceInfo::CutTexts() {
  CutText(&address);
  CutText(&name);
}

bool operator==(const ExternalDeviceInfo& a, const ExternalDeviceInfo& b) {
  return a.kind == b.kind && a.port == b.port && a.address == b.address &&
         a.name == b.name;
}

bool operator!=(const ExternalDeviceInfo& a, const ExternalDeviceInfo& b) {
  return !(a == b);
}

void WriteExternalDeviceInfo(base::ByteStream& stream,
                             const ExternalDeviceInfo& info) {
  stream.WriteInt32(info.kind);
  stream.WriteInt32(info.format);
  stream.WriteInt32(info.word);
  stream.WriteInt32(info.raw_pixel_format);
  stream.WriteInt32(info.channels);
  stream.WriteInt32(info.sample_rate);
  stream.WriteString(info.name);
}

void ReadExternalDeviceInfo(base::ByteStream& stream,
                            ExternalDeviceInfo* info) {
  // Every field is read before the record changes.
  ExternalDeviceInfo read = *info;
  read.kind = stream.ReadInt32();
  read.format = stream.ReadInt32();
  read.word = stream.ReadInt32();
  read.raw_pixel_format = stream.ReadInt32();
  read.channels = stream.ReadInt32();
  read.sample_rate = stream.ReadInt32();
  stream.ReadString(read.name);
  CutText(&read.name);
  *info = std::move(read);
}

ExternalDeviceInfo InfoFromDescription(const ExternalDeviceDescription& d) {
  ExternalDeviceInfo info;
  info.kind = d.kind;
  info.format = d.mode;
  info.word = d.third;
  info.raw_pixel_format = d.frame_value;
  info.sample_rate = d.stream_value_a;
  info.channels = d.stream_value_b;
  info.port = d.port;
  info.address = d.address;
  info.name = d.name;
  info.CutTexts();
  return info;
}

ExternalDeviceDescription DescriptionFromInfo(const ExternalDeviceInfo& info) {
  ExternalDeviceDescription d;
  d.kind = info.kind;
  d.mode = info.format;
  d.third = info.word;
  d.frame_value = info.raw_pixel_format;
  d.stream_value_a = info.sample_rate;
  d.stream_value_b = info.channels;
  d.port = info.port;
  d.address = info.address;
  d.name = info.name;
  return d;
}

}  // namespace conf
