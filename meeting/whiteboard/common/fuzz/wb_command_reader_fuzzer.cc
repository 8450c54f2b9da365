// Arbitrary bytes as one received whiteboard command: the class of the type
// in the header reads them; no crash, no read past the input, no
// allocation beyond it, and whatever decodes is a fixed point of
// write -> read -> write.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/jbase/byte_stream.h"
#include "core/jbase/memory_stream.h"
#include "meeting/whiteboard/common/wb_command_factory.h"

namespace {

std::vector<uint8_t> Encode(const wb::WBCommand& command) {
  base::MemoryStream stream(command.EstimatedSize());
  command.Write(stream);
  return std::vector<uint8_t>(stream.buffer(), stream.buffer() + stream.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<wb::WBCommand> command;
  try {
    command = wb::ReadCommand(data, size);
  } catch (base::ByteStream::Exception* e) {
    delete e;
    return 0;
  }
  if (!command)
    return 0;
  const std::vector<uint8_t> first = Encode(*command);
  std::unique_ptr<wb::WBCommand> again;
  try {
    again = wb::ReadCommand(first.data(), first.size());
  } catch (base::ByteStream::Exception* e) {
    delete e;
    __builtin_trap();
  }
  if (!again || Encode(*again) != first)
    __builtin_trap();
  return 0;
}
