// Every video message body 964 to 975 over arbitrary bytes, and the frame
// assembly of 972: the stream body is parsed, its frame split into packets
// and the packets gathered into a frame again. No crash, no read past the
// body, nothing larger than the input comes out.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/jbase/memory_stream.h"
#include "meeting/conference/client/common/engine_packet.h"
#include "meeting/conference/client/video/video_messages.h"
#include "meeting/conference/client/video/video_send_layer.h"
#include "meeting/conference/common/media_data/frame_bundler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (uint16_t command = conf::kRegShower; command <= conf::kUpdateShowerOther;
       ++command) {
    conf::ShowerCommand request;
    if (conf::ParseShowerCommand(command, data, size, &request)) {
      // What parsed writes back no longer than it was.
      base::MemoryStream out;
      conf::WriteShowerCommand(out, command, request.conference_id,
                               request.channel, request.shower,
                               request.value.value_or(0));
      if (request.value && out.size() > size)
        __builtin_trap();
    }
    conf::ShowerAnswer answer;
    if (conf::ParseShowerAnswer(data, size, &answer) && size < 8)
      __builtin_trap();
  }

  conf::VideoStreamBody stream;
  if (!conf::ParseVideoStream(data, size, &stream))
    return 0;
  if (stream.payload < data ||
      stream.payload + stream.payload_size != data + size)
    __builtin_trap();
  const conf::FrameFlags flags = conf::UnpackFrameFlags(stream.state.flags());
  if (conf::PackFrameFlags(flags) != (stream.state.flags() & 0x03FFFFFFu))
    __builtin_trap();
  base::circular_deque<conf::MediaPacket> packets = conf::SplitFrameBundle(
      stream.payload_size, flags.frame_tag, flags.sequence,
      flags.key_frame ? 1 : 0, stream.payload);
  size_t total = 0;
  auto bundler = std::make_unique<conf::FrameBundler>();
  for (const conf::MediaPacket& packet : packets) {
    total += packet.data.size();
    vv::MediaPacket engine = conf::ToEnginePacket(packet);
    if (bundler->Add(conf::ToBundlePacket(engine)) == 1)
      bundler->Take();
  }
  if (total > stream.payload_size)
    __builtin_trap();
  return 0;
}
