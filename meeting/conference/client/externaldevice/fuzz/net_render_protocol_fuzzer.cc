// Every reader of bytes from a net-render host over arbitrary input: the
// discovery requests, the video and audio commands, the raw datagrams and
// the frame lists inside them. Whatever reads must lie inside the input.
#include <cstddef>
#include <cstdint>

#include "meeting/conference/client/externaldevice/net_render_protocol.h"

namespace {

using namespace conf::netrender;

// Traps, which the fuzzer reports as a crash, when a part leaves the input. With 10 input bytes, a
// part at offset 8 may have size 2 but not 3. Empty parts are skipped, so their pointer may be
// anything, even null.
void CheckInside(const uint8_t* part,
                 size_t part_size,
                 const uint8_t* data,
                 size_t size) {
  if (part_size && (part < data || part + part_size > data + size))
    __builtin_trap();
}

// A template so that it accepts whatever list the unpackers return, as long as its items have data
// and size.
template <typename Frames>
void CheckFrames(const Frames& frames, const uint8_t* data, size_t size) {
  for (const auto& frame : frames)
    CheckInside(frame.data, frame.size, data, size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The result is ignored: the call is there to run the reader over the bytes.
  ProbeBody probe;
  ReadProbe(data, size, &probe);
  DeviceRequestBody request;
  // The fields are checked only after a successful read.
  if (ReadDeviceRequest(data, size, &request)) {
    if (request.info.name.size() > 255 || request.accounts.size() > size)
      __builtin_trap();
  }
  AddVideoAnswerBody answer;
  ReadAddVideoAnswer(data, size, &answer);
  VideoSourceBody video;
  if (ReadVideoSourceData(data, size, &video)) {
    CheckInside(video.payload, video.payload_size, data, size);
    CheckFrames(UnpackMediaPayload(video.payload, video.payload_size), data,
                size);
  }
  AudioSourceBody audio;
  if (ReadAudioSourceData(data, size, &audio)) {
    CheckInside(audio.rest, audio.rest_size, data, size);
    AudioFrameListBody list;
    if (ReadAudioFrameListHead(audio.rest, audio.rest_size, &list)) {
      CheckFrames(UnpackFrameList(list.frames, list.frames_size), data, size);
    }
  }
  // Both framings are tried on the same bytes; only the non-raw one holds a frame list to unpack.
  for (bool raw : {false, true}) {
    const AudioDatagram datagram = ReadAudioDatagram(data, size, raw);
    CheckInside(datagram.data, datagram.data_size, data, size);
    if (!raw)
      CheckFrames(UnpackFrameList(datagram.data, datagram.data_size), data,
                  size);
  }
  // Feeding the input straight to the unpackers reaches them without a valid outer header.
  CheckFrames(UnpackFrameList(data, size), data, size);
  CheckFrames(UnpackMediaPayload(data, size), data, size);
  return 0;
}
