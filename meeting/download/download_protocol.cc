#include "meeting/download/download_protocol.h"

#include "core/jbase/byte_stream.h"

namespace download {
namespace {

void ReadRegionFields(base::ByteStream& in, Region* region) {
  region->offset = in.ReadInt64();
  region->length = in.ReadInt64();
  region->sent = in.ReadInt64();
}

void WriteRegionFields(base::ByteStream& out, const Region& region) {
  out.WriteInt64(region.offset);
  out.WriteInt64(region.length);
  out.WriteInt64(region.sent);
}

// A packet of exactly |fixed| bytes plus the encoded |name|, written through
// |write| into a stream over it.
template <typename Writer>
std::vector<uint8_t> WritePacket(const std::string& name,
                                 size_t fixed,
                                 Writer write) {
  std::vector<uint8_t> bytes(fixed +
                             base::ByteStream::EncodedStringSize(name, false));
  base::ByteStream out(bytes.data(), bytes.size(), false);
  write(out);
  return bytes;
}

bool ReadFields(base::ByteStream& in, Packet* out) {
  out->command = in.ReadUInt16();
  switch (out->command) {
    case kStartDownload:
    case kStopDownload:
      in.ReadString(out->name);
      return true;
    case kStartDownloadRespond:
      in.ReadString(out->name);
      out->result = in.ReadInt32();
      out->file_length = in.ReadInt64();
      out->reserved = in.ReadInt64();
      return true;
    case kStopDownloadRespond:
      in.ReadString(out->name);
      out->result = in.ReadInt32();
      return true;
    case kDownloadRegion:
    case kCancelDownloadRegion:
      in.ReadString(out->name);
      ReadRegionFields(in, &out->region);
      return true;
    case kDownloadRegionRespond:
    case kCancelDownloadRegionRespond:
      in.ReadString(out->name);
      out->result = in.ReadInt32();
      ReadRegionFields(in, &out->region);
      return true;
    case kDownloadData: {
      ReadRegionFields(in, &out->region);
      out->position = in.ReadInt64();
      out->chunk_length = in.ReadInt64();
      const int64_t available = static_cast<int64_t>(in.size() - in.Tell());
      if (out->chunk_length < 0 || out->chunk_length > available)
        return false;
      out->chunk = in.buffer() + in.Tell();
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

bool ReadPacket(const void* data, size_t length, Packet* out) {
  // The byte stream measures its data in 32 bits.
  if (!data || length > base::ByteStream::kUnboundedSize)
    return false;
  base::ByteStream in(data, length);
  try {
    return ReadFields(in, out);
  } catch (base::ByteStream::Exception* e) {
    // A packet shorter than its fields; the caller drops it.
    delete e;
    return false;
  }
}

std::vector<uint8_t> WriteNameRequest(Command command,
                                      const std::string& name) {
  return WritePacket(name, 2, [&](base::ByteStream& out) {
    out.WriteUInt16(command);
    out.WriteString(name);
  });
}

std::vector<uint8_t> WriteRegionRequest(Command command,
                                        const std::string& name,
                                        const Region& region) {
  return WritePacket(name, 2 + 3 * 8, [&](base::ByteStream& out) {
    out.WriteUInt16(command);
    out.WriteString(name);
    WriteRegionFields(out, region);
  });
}

std::vector<uint8_t> WriteStartRespond(const std::string& name,
                                       int32_t result,
                                       int64_t file_length) {
  return WritePacket(name, 2 + 4 + 2 * 8, [&](base::ByteStream& out) {
    out.WriteUInt16(kStartDownloadRespond);
    out.WriteString(name);
    out.WriteInt32(result);
    out.WriteInt64(file_length);
    out.WriteInt64(0);
  });
}

std::vector<uint8_t> WriteStopRespond(const std::string& name, int32_t result) {
  return WritePacket(name, 2 + 4, [&](base::ByteStream& out) {
    out.WriteUInt16(kStopDownloadRespond);
    out.WriteString(name);
    out.WriteInt32(result);
  });
}

std::vector<uint8_t> WriteRegionRespond(Command command,
                                        const std::string& name,
                                        int32_t result,
                                        const Region& region) {
  return WritePacket(name, 2 + 4 + 3 * 8, [&](base::ByteStream& out) {
    out.WriteUInt16(command);
    out.WriteString(name);
    out.WriteInt32(result);
    WriteRegionFields(out, region);
  });
}

void WriteDataHeader(uint8_t* out, const Region& region, int64_t chunk_length) {
  size_t at = base::ByteStream::WriteUInt16At(out, 0, kDownloadData);
  at += base::ByteStream::WriteInt64At(out, at, region.offset);
  at += base::ByteStream::WriteInt64At(out, at, region.length);
  at += base::ByteStream::WriteInt64At(out, at, region.sent + chunk_length);
  at += base::ByteStream::WriteInt64At(out, at, region.offset + region.sent);
  base::ByteStream::WriteInt64At(out, at, chunk_length);
}

}  // namespace download
