// Feeds arbitrary bytes to the byte-stream reader: the first bytes choose a
// sequence of typed reads, strings, length prefixes and framed objects, the
// rest is the record they parse. Every failure must be a ByteStream::Exception.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/jbase/byte_stream.h"
#include "core/jbase/memory_stream.h"

namespace {

// Reads a few values, then frames inside itself while depth allows.
class NestedRecord : public base::StreamObject {
 public:
  // Borrows the script bytes without copying them, so they must outlive the record.
  NestedRecord(const uint8_t* script, size_t script_len, int depth)
      : script_(script), script_len_(script_len), depth_(depth) {}

  // Each script byte picks a read by its value modulo 6 and supplies any operand from its upper
  // bits.
  void Read(base::ByteStream& stream) override {
    for (size_t i = 0; i < script_len_; ++i) {
      switch (script_[i] % 6) {
        case 0:
          stream.ReadUInt32();
          break;
        case 1: {
          std::string s;
          // Bit 4 sets the flag: 0x07 and 0x13 both give 1 modulo 6, but only 0x13 passes true.
          stream.ReadString(s, script_[i] & 0x10);
          break;
        }
        case 2:
          stream.ReadLength();
          break;
        case 3:
          stream.Skip(script_[i] >> 4);
          break;
        case 4:
          if (depth_ > 0) {
            // The inner record gets only the bytes after this one and one level less, which bounds
            // the recursion. The outer loop then runs over those same bytes again.
            NestedRecord inner(script_ + i + 1, script_len_ - i - 1,
                               depth_ - 1);
            stream.ReadFramedObject(inner);
          }
          break;
        default:
          stream.ReadDouble();
          break;
      }
    }
  }
  void Write(base::ByteStream& stream) const override {
    stream.WriteUInt32(static_cast<uint32_t>(script_len_));
  }

 private:
  const uint8_t* script_;
  size_t script_len_;
  int depth_;
};

void RunOp(base::ByteStream& stream,
           uint8_t op,
           const uint8_t* script,
           size_t script_len) {
  switch (op % 22) {
    case 0:
      stream.ReadBool();
      break;
    case 1:
      stream.ReadChar();
      break;
    case 2:
      stream.ReadInt8();
      break;
    case 3:
      stream.ReadUInt8();
      break;
    case 4:
      stream.ReadInt16();
      break;
    case 5:
      stream.ReadUInt16();
      break;
    case 6:
      stream.ReadInt32();
      break;
    case 7:
      stream.ReadUInt32();
      break;
    case 8:
      stream.ReadInt64();
      break;
    case 9:
      stream.ReadUInt64();
      break;
    case 10:
      stream.ReadFloat();
      break;
    case 11:
      stream.ReadDouble();
      break;
    case 12:
      stream.ReadLength();
      break;
    case 13: {
      std::string s;
      stream.ReadString(s, false);
      break;
    }
    case 14: {
      std::string s;
      stream.ReadString(s, true);
      break;
    }
    case 15: {
      bool a, b, c, d, e, f, g, h;
      stream.ReadBools(a, b, c, d, e, f, g, h);
      break;
    }
    case 16: {
      NestedRecord record(script, script_len, 3);
      stream.ReadFramedObject(record);
      break;
    }
    case 17: {
      NestedRecord record(script, script_len, 2);
      stream >> record;
      break;
    }
    case 18:
      stream.Skip(op >> 5);
      break;
    case 19:
      stream.Seek(stream.Tell() / 2);
      break;
    case 20: {
      uint8_t raw[16];
      // The mask keeps the count at 15 or less, within `raw`: op 42 asks for 10 bytes.
      stream.ReadBytes(raw, op & 0x0F);
      break;
    }
    default:
      // The extra 1 makes the end itself a possible target but nothing past it: with size 9, op 43
      // gives position 3.
      stream.SetPosition(stream.size() > 0 ? op % (stream.size() + 1) : 0);
      break;
  }
}

// The same script over a read-only stream and over a growable copy.
void Parse(base::ByteStream& stream, const uint8_t* script, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    try {
      // The window of up to 8 bytes is looked at, not consumed: each of them later runs as an op
      // too. With n = 20, i = 17 leaves a window of 2.
      RunOp(stream, script[i], script + i + 1, n - i - 1 < 8 ? n - i - 1 : 8);
    } catch (base::ByteStream::Exception* e) {
      // The exception arrives as a pointer, so the handler takes ownership to free it; the loop
      // then goes on with the next op on the same stream.
      std::unique_ptr<base::ByteStream::Exception> owned(e);
      if (owned->ToString().rfind("ByteStreamExcept: ", 0) != 0)
        __builtin_trap();
    }
    // Checked after failed ops too: a throw must not leave the position past the end.
    if (stream.position() > stream.size())
      __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  // First byte: how many script bytes follow (at most 64).
  const size_t script_len = std::min<size_t>(data[0] % 65, size - 1);
  const uint8_t* script = data + 1;
  const uint8_t* record = script + script_len;
  // With size 10 and a first byte of 70, the script is 5 bytes and the record 4. A script that
  // takes every byte leaves an empty record, which is still parsed.
  const size_t record_len = size - 1 - script_len;

  base::ByteStream reader(record, record_len);
  Parse(reader, script, script_len);

  base::MemoryStream copy(record, record_len, false);
  Parse(copy, script, script_len);
  return 0;
}
