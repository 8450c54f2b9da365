#include "core/vv/ptz/tests/support/serial_frame_decoder.h"

#include <cstdio>

#include "core/vv/ptz/ptz_interface.h"
#include "gtest/gtest.h"

namespace vv {

std::string FrameHex(const SerialBytes& bytes) {
  std::string text;
  for (uint8_t b : bytes) {
    char part[4];
    snprintf(part, sizeof(part), "%02X ", b);
    text += part;
  }
  return text;
}

namespace {

std::string Direction(bool up, bool down, bool left, bool right) {
  std::string vertical = up ? "up" : down ? "down" : "";
  std::string horizontal = left ? "left" : right ? "right" : "";
  if (vertical.empty() && horizontal.empty())
    return "stop";
  if (vertical.empty() || horizontal.empty())
    return vertical + horizontal;
  return vertical + "-" + horizontal;
}

// Pelco-D: FF addr cmd1 cmd2 data1 data2 sum(addr..data2).
DecodedFrame DecodePelcoD(const SerialBytes& f) {
  if (f.size() != 7 || f[0] != 0xFF)
    return {"", "bad frame " + FrameHex(f)};
  uint8_t sum = 0;
  for (int i = 1; i < 6; ++i)
    sum = static_cast<uint8_t>(sum + f[i]);
  if (sum != f[6])
    return {"", "bad sum " + FrameHex(f)};
  DecodedFrame d{std::to_string(f[1]), ""};
  const uint8_t c1 = f[2], c2 = f[3], d1 = f[4], d2 = f[5];
  if (c2 & 0x01) {  // extended commands
    if (c1 == 0 && c2 == 0x03 && d1 == 0)
      d.what = "set preset " + std::to_string(d2);
    else if (c1 == 0 && c2 == 0x07 && d1 == 0)
      d.what = "goto preset " + std::to_string(d2);
    else
      d.what = "unknown " + FrameHex(f);
  } else if (c1 == 0x02 && c2 == 0) {
    d.what = "iris open";
  } else if (c1 == 0x04 && c2 == 0) {
    d.what = "iris close";
  } else if (c1 == 0 && c2 == 0x20 && d1 == 0 && d2 == 0) {
    d.what = "zoom in";
  } else if (c1 == 0 && c2 == 0x40 && d1 == 0 && d2 == 0) {
    d.what = "zoom out";
  } else if (c1 == 0 && !(c2 & ~0x1E)) {
    const std::string dir =
        Direction(c2 & 0x08, c2 & 0x10, c2 & 0x04, c2 & 0x02);
    d.what = dir == "stop" && d1 == 0 && d2 == 0
                 ? "stop"
                 : "move " + dir + " pan " + std::to_string(d1) + " tilt " +
                       std::to_string(d2);
  } else {
    d.what = "unknown " + FrameHex(f);
  }
  return d;
}

// Pelco-P: A0 addr d1 d2 d3 d4 AF xor(A0..AF).
DecodedFrame DecodePelcoP(const SerialBytes& f) {
  if (f.size() != 8 || f[0] != 0xA0 || f[6] != 0xAF)
    return {"", "bad frame " + FrameHex(f)};
  uint8_t check = 0;
  for (int i = 0; i < 7; ++i)
    check ^= f[i];
  if (check != f[7])
    return {"", "bad check " + FrameHex(f)};
  DecodedFrame d{std::to_string(f[1]), ""};
  const uint8_t c1 = f[2], c2 = f[3], d1 = f[4], d2 = f[5];
  if (c2 == 0x03 && c1 == 0 && d1 == 0)
    d.what = "set preset " + std::to_string(d2);
  else if (c2 == 0x07 && c1 == 0 && d1 == 0)
    d.what = "goto preset " + std::to_string(d2);
  else if (c1 == 0x04 && c2 == 0)
    d.what = "iris open";
  else if (c1 == 0x08 && c2 == 0)
    d.what = "iris close";
  else if (c1 == 0x20 && c2 == 0)
    d.what = "auto scan";
  else if (c1 == 0 && c2 == 0x20 && d1 == 0 && d2 == 0)
    d.what = "zoom in";
  else if (c1 == 0 && c2 == 0x40 && d1 == 0 && d2 == 0)
    d.what = "zoom out";
  else if (c1 == 0 && !(c2 & ~0x1E)) {
    const std::string dir =
        Direction(c2 & 0x08, c2 & 0x10, c2 & 0x04, c2 & 0x02);
    d.what = dir == "stop" && d1 == 0 && d2 == 0
                 ? "stop"
                 : "move " + dir + " pan " + std::to_string(d1) + " tilt " +
                       std::to_string(d2);
  } else {
    d.what = "unknown " + FrameHex(f);
  }
  return d;
}

// VISCA: 8x ... FF, x the address, nothing inside with its top bit set.
DecodedFrame DecodeVisca(const SerialBytes& f) {
  if (f.size() < 3 || (f[0] & 0xF8) != 0x80 || f.back() != 0xFF)
    return {"", "bad frame " + FrameHex(f)};
  for (size_t i = 1; i + 1 < f.size(); ++i) {
    if (f[i] & 0x80)
      return {"", "top bit inside " + FrameHex(f)};
  }
  DecodedFrame d{std::to_string(f[0] & 0x07), ""};
  const SerialBytes c(f.begin() + 1, f.end() - 1);
  if (c.size() == 7 && c[0] == 1 && c[1] == 6 && c[2] == 1) {
    const uint8_t h = c[5], v = c[6];
    d.what = "move " + Direction(v == 1, v == 2, h == 1, h == 2) + " pan " +
             std::to_string(c[3]) + " tilt " + std::to_string(c[4]);
  } else if (c.size() == 4 && c[0] == 1 && c[1] == 4 && c[2] == 7) {
    if (c[3] == 0)
      d.what = "zoom stop";
    else if ((c[3] & 0xF0) == 0x20)
      d.what = "zoom in " + std::to_string(c[3] & 0x0F);
    else if ((c[3] & 0xF0) == 0x30)
      d.what = "zoom out " + std::to_string(c[3] & 0x0F);
    else
      d.what = "unknown " + FrameHex(f);
  } else if (c.size() == 5 && c[0] == 1 && c[1] == 4 && c[2] == 0x3F &&
             (c[3] == 1 || c[3] == 2)) {
    d.what = std::string(c[3] == 1 ? "set" : "goto") + " preset " +
             std::to_string(c[4]);
  } else if (c.size() == 4 && c[0] == 1 && c[1] == 4 && c[2] == 0 &&
             (c[3] == 2 || c[3] == 3)) {
    d.what = c[3] == 2 ? "power on" : "power off";
  } else if (c.size() == 4 && c[0] == 1 && c[1] == 4 && c[2] == 0x33 &&
             (c[3] == 2 || c[3] == 3)) {
    d.what = c[3] == 2 ? "backlight on" : "backlight off";
  } else {
    d.what = "unknown " + FrameHex(f);
  }
  return d;
}

int HexValue(uint8_t c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// TAC: '*', two address characters, six command bytes, two checksum
// characters (30 30 on the trailer).
DecodedFrame DecodeTac(const SerialBytes& f) {
  if (f.size() != 11 || f[0] != '*' || HexValue(f[1]) < 0 || HexValue(f[2]) < 0)
    return {"", "bad frame " + FrameHex(f)};
  DecodedFrame d{std::to_string(HexValue(f[1]) * 16 + HexValue(f[2])), ""};
  const std::string command(f.begin() + 3, f.begin() + 9);
  uint8_t sum = 0;
  for (int i = 0; i < 9; ++i)
    sum = static_cast<uint8_t>(sum + f[i]);
  const bool summed = HexValue(f[9]) * 16 + HexValue(f[10]) == sum &&
                      HexValue(f[9]) >= 0 && HexValue(f[10]) >= 0;
  if (command == "750900") {
    d.what = f[9] == '0' && f[10] == '0' ? "trailer" : "bad trailer";
    return d;
  }
  if (!summed)
    return {"", "bad sum " + FrameHex(f)};
  static const char* const kDirections[] = {
      "up",      "down",     "left",      "right",
      "up-left", "up-right", "down-left", "down-right"};
  if (f[3] == '6' && f[4] >= 1 && f[4] <= 8) {
    d.what = std::string("move ") + kDirections[f[4] - 1] + " pan " +
             std::to_string(f[7] | f[8] << 8) + " tilt " +
             std::to_string(f[5] | f[6] << 8);
  } else if (command == "750300") {
    d.what = "zoom out";
  } else if (command == "750100") {
    d.what = "zoom in";
  } else if (command == "760000") {
    d.what = "stop";
  } else if (command == "751E00") {
    d.what = "bright up";
  } else if (command == "751F00") {
    d.what = "bright down";
  } else if (command == "752500") {
    d.what = "white balance";
  } else {
    d.what = "unknown " + FrameHex(f);
  }
  return d;
}

}  // namespace

SerialBytes ReadSerialFrame(device::PtyPair& pair, int32_t protocol) {
  switch (protocol) {
    case kPelcoD:
      return pair.Read(7);
    case kPelcoP:
      return pair.Read(8);
    case kTAC:
      return pair.Read(11);
    default: {
      SerialBytes frame;
      for (;;) {
        SerialBytes byte = pair.Read(1);
        if (byte.empty())
          return frame;
        frame.push_back(byte[0]);
        if (byte[0] == 0xFF)
          return frame;
      }
    }
  }
}

DecodedFrame DecodeSerialFrame(int32_t protocol, const SerialBytes& frame) {
  switch (protocol) {
    case kPelcoD:
      return DecodePelcoD(frame);
    case kPelcoP:
      return DecodePelcoP(frame);
    case kTAC:
      return DecodeTac(frame);
    default:
      return DecodeVisca(frame);
  }
}

std::vector<std::string> ReadCameraFrames(device::PtyPair& pair,
                                          int32_t protocol,
                                          const std::string& address,
                                          size_t count) {
  std::vector<std::string> frames;
  for (size_t i = 0; i < count; ++i) {
    const SerialBytes frame = ReadSerialFrame(pair, protocol);
    if (frame.empty())
      break;
    const DecodedFrame decoded = DecodeSerialFrame(protocol, frame);
    EXPECT_EQ(decoded.address, address) << decoded.what;
    frames.push_back(decoded.what);
    if (protocol == kTAC) {
      EXPECT_TRUE(pair.Write({0x06}));
    }
  }
  return frames;
}

}  // namespace vv
