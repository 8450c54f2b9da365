// The test end of a serial camera: one frame of a protocol read off a
// pseudo-terminal and said in words, by a decoder written from the
// protocols' own tables rather than from the encoders. What a frame asks
// reads like "move up-left pan 10 tilt 20", "zoom in 7", "stop",
// "goto preset 3", "power on", "trailer" (TAC's second frame); a frame the
// tables do not have reads "unknown ...", "bad frame ..." or "bad sum ..."
// with its bytes.
#ifndef VV_PTZ_TESTS_SUPPORT_SERIAL_FRAME_DECODER_H_
#define VV_PTZ_TESTS_SUPPORT_SERIAL_FRAME_DECODER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "device/serial/tests/support/pty_pair.h"

namespace vv {

using SerialBytes = std::vector<uint8_t>;

// The camera address a frame carries (decimal) and what it asks.
struct DecodedFrame {
  std::string address;
  std::string what;
};

// "FF 01 00 ..." for test messages.
std::string FrameHex(const SerialBytes& bytes);

// One frame of `protocol` (a PTZProtocol) from the tty end; what came
// before the pair's read deadline, empty when nothing did.
SerialBytes ReadSerialFrame(device::PtyPair& pair, int32_t protocol);

DecodedFrame DecodeSerialFrame(int32_t protocol, const SerialBytes& frame);

// What the next `count` frames of `protocol` ask, each checked (a gtest
// failure otherwise) to carry `address`; a frame of a protocol that waits
// for replies (TAC) is answered (06) once read, as the camera would. Fewer
// when a frame does not come.
std::vector<std::string> ReadCameraFrames(device::PtyPair& pair,
                                          int32_t protocol,
                                          const std::string& address,
                                          size_t count);

}  // namespace vv

#endif  // VV_PTZ_TESTS_SUPPORT_SERIAL_FRAME_DECODER_H_
