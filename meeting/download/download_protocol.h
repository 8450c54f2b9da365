// The download protocol's packets: how each is written and how a received
// one is read. Every packet starts with a 16-bit command code; integers are
// big-endian, strings carry the byte stream's 1-to-5-byte length prefix.
//
// Reading never throws and never trusts a length it has not checked against
// the packet: a packet is taken whole or not at all.
#ifndef MEETING_DOWNLOAD_DOWNLOAD_PROTOCOL_H_
#define MEETING_DOWNLOAD_DOWNLOAD_PROTOCOL_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "meeting/download/download_types.h"

namespace download {

enum Command : uint16_t {
  kStartDownload = 0,
  kStartDownloadRespond = 1,
  kStopDownload = 2,
  kStopDownloadRespond = 3,
  kDownloadRegion = 4,
  kDownloadRegionRespond = 5,
  kCancelDownloadRegion = 6,
  kCancelDownloadRegionRespond = 7,
  kDownloadData = 8,
};

// The fixed part of a DownloadData packet: the code and five 64-bit fields.
constexpr size_t kDataHeaderSize = 2 + 5 * 8;

// One received packet, its fields as the command has them; the others keep
// their defaults.
struct Packet {
  uint16_t command = 0;
  // Every command but DownloadData.
  std::string name;
  // The answers (odd codes below 8).
  int32_t result = 0;
  // StartDownloadRespond.
  int64_t file_length = 0;
  int64_t reserved = 0;
  // Region requests and their answers; in DownloadData the region with
  // |sent| after this chunk.
  Region region;
  // DownloadData: the chunk's position in the file and the chunk, which
  // points into the packet that was read.
  int64_t position = 0;
  const uint8_t* chunk = nullptr;
  int64_t chunk_length = 0;
};

// Reads a whole packet of any code from 0 to 8. False for an unknown code, a
// packet shorter than its fields, or a DownloadData whose chunk length is
// negative or runs past the packet's end; |out| is then unspecified.
bool ReadPacket(const void* data, size_t length, Packet* out);

// The writers; each answers the whole packet.
// StartDownload (0) and StopDownload (2).
std::vector<uint8_t> WriteNameRequest(Command command, const std::string& name);
// DownloadRegion (4) and CancelDownloadRegion (6).
std::vector<uint8_t> WriteRegionRequest(Command command,
                                        const std::string& name,
                                        const Region& region);
// StartDownloadRespond (1); its last field is always 0.
std::vector<uint8_t> WriteStartRespond(const std::string& name,
                                       int32_t result,
                                       int64_t file_length);
// StopDownloadRespond (3).
std::vector<uint8_t> WriteStopRespond(const std::string& name, int32_t result);
// DownloadRegionRespond (5) and CancelDownloadRegionRespond (7).
std::vector<uint8_t> WriteRegionRespond(Command command,
                                        const std::string& name,
                                        int32_t result,
                                        const Region& region);
// The fixed part of DownloadData into |out| (kDataHeaderSize bytes) for a
// chunk of |chunk_length| bytes that follows |region|'s sent bytes.
void WriteDataHeader(uint8_t* out, const Region& region, int64_t chunk_length);

}  // namespace download

#endif  // MEETING_DOWNLOAD_DOWNLOAD_PROTOCOL_H_
