// Runs every file-share message parser over arbitrary bytes: no crash, no
// read past the body, a tunnelled packet always inside the body, and a body
// that parses writes back to no more bytes than it was read from.
#include <cstddef>
#include <cstdint>

#include "core/jbase/memory_stream.h"
#include "meeting/conference/client/fileshare/file_share_messages.h"

namespace {

void CheckInside(const conf::TaskDataPacket& packet,
                 const uint8_t* data,
                 size_t size) {
  if (packet.bytes < data || packet.bytes + packet.length != data + size)
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  conf::RegUploadTaskRespond upload;
  if (conf::ParseRegUploadTaskRespond(data, size, &upload)) {
    base::MemoryStream out;
    conf::WriteRegUploadTaskRespond(out, upload.result, upload.record,
                                    upload.held_bytes);
    if (out.size() > size)
      __builtin_trap();
  }
  conf::FileStore record;
  conf::ParseCompleteUploadNotify(data, size, &record);
  conf::TaskDataPacket packet;
  if (conf::ParseServerTaskData(data, size, &record, &packet))
    CheckInside(packet, data, size);
  conf::RegDownloadTaskRespond download;
  if (conf::ParseRegDownloadTaskRespond(data, size, &download)) {
    if (download.download_name.size() > size)
      __builtin_trap();
  }
  uint32_t conference_id = 0;
  conf::ParseFileShareTaskCommand(data, size, &conference_id, &record);
  if (conf::ParseFileShareTaskData(data, size, &conference_id, &record,
                                   &packet))
    CheckInside(packet, data, size);
  return 0;
}
