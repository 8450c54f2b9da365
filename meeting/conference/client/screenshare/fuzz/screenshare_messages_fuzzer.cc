// Every screen-share message reader over arbitrary bytes: a body either
// reads, with every part it points at inside the body, or ends in the byte
// stream's exception. A 1092 of frame kind goes on into the frame reader.
#include <cstddef>
#include <cstdint>

#include "core/jbase/byte_stream_exception.h"
#include "meeting/conference/client/screenshare/screenshare_messages.h"
#include "meeting/screenshare/core/desktop_frame.h"

namespace {

template <typename Read>
void Guarded(Read read) {
  try {
    read();
  } catch (base::ByteStream::Exception* e) {
    delete e;
  }
}

void CheckInside(const uint8_t* part,
                 size_t part_size,
                 const uint8_t* data,
                 size_t size) {
  if (part_size && (part < data || part + part_size != data + size))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Guarded([&] {
    const conf::ScreenShareStreamBody body =
        conf::ReadScreenShareStream(data, size);
    CheckInside(body.payload, body.payload_size, data, size);
    if (conf::ScreenSharePayloadKind(body.state.flags()) ==
        conf::kScreenSharePayloadFrame) {
      ss::ParseDesktopFrame(body.payload, body.payload_size,
                            ss::DesktopSize(1024, 1024));
    }
  });
  Guarded([&] {
    const conf::RemoteControlCommand command =
        conf::ReadRemoteControlToServer(data, size);
    CheckInside(command.command, command.command_size, data, size);
    if (command.account.size() > size)
      __builtin_trap();
  });
  Guarded([&] {
    const conf::RemoteControlCommand command =
        conf::ReadRemoteControlToSharer(data, size);
    CheckInside(command.command, command.command_size, data, size);
  });
  Guarded([&] { conf::ReadSharerRequest(data, size); });
  Guarded([&] { conf::ReadSharerAnswer(data, size); });
  return 0;
}
